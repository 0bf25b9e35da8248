#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace tarn {

// Runs `work` at once, or, on a thread that is building a singleton, as soon
// as the outermost build has finished and released its creation lock. For
// work that calls the host (a store error found while a store is built, say):
// the host may answer by asking for the very object that is being built.
void runOutsideCreation(std::function<void()> work);

namespace detail {
// Marks the thread as building a singleton for its lifetime; the outermost
// one runs the work put off meanwhile when it ends.
class CreationScope {
public:
    CreationScope();
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;
};
} // namespace detail

// The one instance of a process-wide service, created on first use and
// released on request. Lookups after creation take no lock; creation and
// release are serialised, so two threads asking at once get one object.
// A release must come after every thread that uses the object has stopped:
// a pointer handed out earlier does not keep the object alive.
template <typename T> class SingletonSlot {
public:
    // The object, made by `make()` when there is none yet.
    template <typename Make> T* get(Make&& make)
    {
        if (T* existing = m_object.load(std::memory_order_acquire))
            return existing;
        const detail::CreationScope building; // ends after the lock below is released
        std::lock_guard lock(m_mutex);
        T* object = m_object.load(std::memory_order_relaxed);
        if (object == nullptr) {
            object = make();
            m_object.store(object, std::memory_order_release);
        }
        return object;
    }

    // The object when it exists, else null; creates nothing.
    T* peek() const { return m_object.load(std::memory_order_acquire); }

    // Deletes the object, if any; the next get() makes a fresh one.
    void reset()
    {
        T* object = nullptr;
        {
            std::lock_guard lock(m_mutex);
            object = m_object.exchange(nullptr, std::memory_order_acq_rel);
        }
        delete object;
    }

private:
    std::atomic<T*> m_object{nullptr};
    std::mutex m_mutex;
};

} // namespace tarn
