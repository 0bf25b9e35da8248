#include "DeviceLog.h"

namespace tarn::devsim {

void DeviceLog::add(std::string type, std::string user, std::string data, std::time_t when)
{
    std::lock_guard lock(m_mutex);
    m_items.push_back({std::move(type), std::move(user), std::move(data), when, m_next++});
    if (m_items.size() > kCapacity)
        m_items.pop_front();
}

void DeviceLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
}

std::vector<LogItem> DeviceLog::find(
    std::int64_t position, std::time_t from, std::time_t to, std::size_t limit) const
{
    std::lock_guard lock(m_mutex);
    std::vector<LogItem> found;
    for (const LogItem& item : m_items) {
        if (found.size() >= limit)
            break;
        if (item.position >= position && item.when >= from && item.when <= to)
            found.push_back(item);
    }
    return found;
}

std::size_t DeviceLog::size() const
{
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

} // namespace tarn::devsim
