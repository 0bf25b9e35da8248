#pragma once

#include <mutex>
#include <utility>

namespace tarn::storage {

// The process-wide instance of a store: made once on first use, also when
// two threads make the first call together, and deleted by release(). One
// that is never released is left to the end of the process rather than
// destroyed among the statics, after the connections it would close.
template <typename Store> class StoreSingleton {
public:
    static Store* instance()
    {
        std::lock_guard lock(mutex());
        if (!slot())
            slot() = new Store();
        return slot();
    }

    static void release()
    {
        Store* store = nullptr;
        {
            std::lock_guard lock(mutex());
            std::swap(store, slot());
        }
        delete store;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static Store*& slot()
    {
        static Store* s = nullptr;
        return s;
    }
};

} // namespace tarn::storage
