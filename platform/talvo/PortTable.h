#pragma once

#include "Port.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace talvo {

// The ports 0 to TALVO_MAX_PORTS - 1: which are open, the settings kept for
// closed ones, and the last error of each. Lookups hand out shared
// ownership, so a port closed by one thread stays whole for a call that
// another thread is making on it.
class PortTable {
public:
    static PortTable& instance();

    static bool inRange(long number) { return number >= 0 && number < TALVO_MAX_PORTS; }

    std::shared_ptr<Port> find(long number) const;
    // False when the port is open already.
    bool insert(long number, const std::shared_ptr<Port>& port);
    // Removes the port from the table; the caller closes it.
    std::shared_ptr<Port> remove(long number);

    PortSettings settings(long number) const;
    void setTimerType(long number, unsigned long type);
    void setLive(long number, bool live);
    void setDisplay(long number, Callback<TALVO_DisplayCallback> callback);

    void setLastError(long number, int error);
    int lastError(long number) const;

    std::array<std::shared_ptr<Port>, TALVO_MAX_PORTS> openPorts() const;

private:
    static std::size_t errorSlot(long number);

    struct Slot {
        std::shared_ptr<Port> port;
        PortSettings settings;
    };
    mutable std::mutex m_mutex;
    std::array<Slot, TALVO_MAX_PORTS> m_slots;
    // One more slot for the numbers out of range.
    std::array<std::atomic<int>, TALVO_MAX_PORTS + 1> m_errors{};
};

} // namespace talvo
