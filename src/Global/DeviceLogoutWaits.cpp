#include "Global/DeviceLogoutWaits.h"

void DeviceLogoutWaits::expect(long deviceId)
{
    std::lock_guard lock(m_mutex);
    ++m_pending[deviceId].waiters;
}

void DeviceLogoutWaits::release(long deviceId, int result)
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_pending.find(deviceId);
        if (it == m_pending.end())
            return;
        it->second.result = result;
    }
    m_answered.notify_all();
}

std::optional<int> DeviceLogoutWaits::wait(long deviceId, Clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    const auto it = m_pending.find(deviceId);
    if (it == m_pending.end())
        return std::nullopt;
    m_answered.wait_until(lock, deadline, [&] { return it->second.result.has_value(); });
    const std::optional<int> result = it->second.result;
    if (--it->second.waiters == 0)
        m_pending.erase(it);
    return result;
}
