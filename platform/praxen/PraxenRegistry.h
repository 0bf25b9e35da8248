#pragma once

#include "Praxen.h"

#include <optional>

namespace praxen {

struct Callbacks {
    Praxen_FetchCallback fetch = nullptr;
    Praxen_StoreCallback store = nullptr;
    Praxen_AbilityCallback ability = nullptr;
    void* user = nullptr;
};

// The callbacks of one device for the length of one call. While a lease
// lives, Praxen_UnInit of its device waits.
class Lease {
public:
    // The device's callbacks, or nothing when it has none.
    static std::optional<Lease> acquire(unsigned long devId);
    ~Lease();
    Lease(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    const Callbacks& callbacks() const { return m_callbacks; }

private:
    Lease(unsigned long devId, const Callbacks& callbacks);

    unsigned long m_devId;
    Callbacks m_callbacks;
    bool m_held = true;
};

void registerDevice(unsigned long devId, const Callbacks& callbacks);
// Forgets the device's callbacks and waits until its calls on other threads
// have returned.
void unregisterDevice(unsigned long devId);

} // namespace praxen
