#pragma once

#include <memory>
#include <mutex>
#include <type_traits>

namespace tarn::storage {

// A function that another component installs into the stores (an error
// reporter, a log writer, the live view's window actions). It is swapped
// whole under its mutex and called from a copy, so a store never calls out
// while holding the lock, and a call in progress keeps its function alive.
template <typename Function> class StoreHook {
public:
    // An empty function clears the hook.
    void set(Function function)
    {
        std::shared_ptr<const Function> next;
        if constexpr (std::is_constructible_v<bool, const Function&>) {
            if (function)
                next = std::make_shared<const Function>(std::move(function));
        } else {
            next = std::make_shared<const Function>(std::move(function));
        }
        std::lock_guard lock(m_mutex);
        m_function = std::move(next);
    }
    std::shared_ptr<const Function> get() const
    {
        std::lock_guard lock(m_mutex);
        return m_function;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_function;
};

} // namespace tarn::storage
