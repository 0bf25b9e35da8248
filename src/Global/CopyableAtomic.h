#pragma once

#include <atomic>

namespace tarn {

// An atomic field that a record of such fields can copy and assign as a
// whole: a copy loads the other field and stores the value, one field at a
// time, so a record resets with one assignment of a fresh record. A copied
// record is no snapshot; fields copied one by one are what the records
// already promised.
template <class T> class CopyableAtomic : public std::atomic<T> {
public:
    using std::atomic<T>::operator=;

    constexpr CopyableAtomic() noexcept
        : std::atomic<T>(T{})
    {
    }
    constexpr explicit CopyableAtomic(T value) noexcept
        : std::atomic<T>(value)
    {
    }
    CopyableAtomic(const CopyableAtomic& other) noexcept
        : std::atomic<T>(other.load())
    {
    }
    CopyableAtomic(CopyableAtomic&& other) noexcept
        : std::atomic<T>(other.load())
    {
    }
    CopyableAtomic& operator=(const CopyableAtomic& other) noexcept
    {
        this->store(other.load());
        return *this;
    }
    CopyableAtomic& operator=(CopyableAtomic&& other) noexcept
    {
        this->store(other.load());
        return *this;
    }
    ~CopyableAtomic() = default;
};

} // namespace tarn
