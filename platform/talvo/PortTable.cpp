/*
 * Maps port numbers to open ports, their settings and their last errors for the whole process. One
 * mutex guards the slots and is held only while a pointer or a settings value is copied or moved,
 * never during a call on a port. The errors are atomics outside that lock, so they can be set and
 * read at any time.
 */
#include "PortTable.h"

namespace talvo {

PortTable& PortTable::instance()
{
    static PortTable table;
    return table;
}

std::shared_ptr<Port> PortTable::find(long number) const
{
    if (!inRange(number))
        return nullptr;
    std::lock_guard lock(m_mutex);
    return m_slots[static_cast<std::size_t>(number)].port;
}

bool PortTable::insert(long number, const std::shared_ptr<Port>& port)
{
    if (!inRange(number))
        return false;
    std::lock_guard lock(m_mutex);
    auto& slot = m_slots[static_cast<std::size_t>(number)];
    if (slot.port)
        return false;
    slot.port = port;
    return true;
}

std::shared_ptr<Port> PortTable::remove(long number)
{
    if (!inRange(number))
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& slot = m_slots[static_cast<std::size_t>(number)];
    // The timer type and the live flag stay for the next port opened under this number.
    slot.settings.display = {}; // closing clears the callbacks
    // The move leaves the slot empty, which is what lets insert accept the number again.
    return std::move(slot.port);
}

PortSettings PortTable::settings(long number) const
{
    if (!inRange(number))
        return {};
    std::lock_guard lock(m_mutex);
    return m_slots[static_cast<std::size_t>(number)].settings;
}

void PortTable::setTimerType(long number, unsigned long type)
{
    // The setters index the array directly: the number must already have passed inRange.
    std::lock_guard lock(m_mutex);
    m_slots[static_cast<std::size_t>(number)].settings.timerType = type;
}

void PortTable::setLive(long number, bool live)
{
    std::lock_guard lock(m_mutex);
    m_slots[static_cast<std::size_t>(number)].settings.live = live;
}

void PortTable::setDisplay(long number, Callback<TALVO_DisplayCallback> callback)
{
    std::lock_guard lock(m_mutex);
    m_slots[static_cast<std::size_t>(number)].settings.display = callback;
}

std::size_t PortTable::errorSlot(long number)
{
    // Numbers out of range share the extra last slot, so an error set for -1 is also read back for
    // TALVO_MAX_PORTS.
    return inRange(number) ? static_cast<std::size_t>(number) : std::size_t{TALVO_MAX_PORTS};
}

void PortTable::setLastError(long number, int error) { m_errors[errorSlot(number)].store(error); }

int PortTable::lastError(long number) const { return m_errors[errorSlot(number)].load(); }

std::array<std::shared_ptr<Port>, TALVO_MAX_PORTS> PortTable::openPorts() const
{
    // Indexed by port number, with null for closed ports; the copies keep the ports alive after
    // the lock is released.
    std::array<std::shared_ptr<Port>, TALVO_MAX_PORTS> out;
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = m_slots[i].port;
    return out;
}

} // namespace talvo
