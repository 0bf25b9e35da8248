#pragma once

#include <memory>
#include <mutex>

namespace tarn::storage {

// The process-wide instance of a store: made once on first use, also when
// two threads make the first call together, and deleted by release().
template <typename Store> class StoreSingleton {
public:
    static Store* instance()
    {
        std::lock_guard lock(mutex());
        if (!slot())
            slot().reset(new Store());
        return slot().get();
    }

    static void release()
    {
        std::unique_ptr<Store> store;
        {
            std::lock_guard lock(mutex());
            store = std::move(slot());
        }
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unique_ptr<Store>& slot()
    {
        static std::unique_ptr<Store> s;
        return s;
    }
};

} // namespace tarn::storage
