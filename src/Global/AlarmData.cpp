#include "Global/AlarmData.h"

#include "Global/Singleton.h"

#include <limits>

namespace {
tarn::SingletonSlot<CAlarmData> g_alarmData;
}

CAlarmData* CAlarmData::Instance()
{
    return g_alarmData.get([] { return new CAlarmData; });
}

void CAlarmData::UnInstance() { g_alarmData.reset(); }

std::optional<AlarmSettings> CAlarmData::find(long deviceId, int channel) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_settings.find({deviceId, channel});
    if (it == m_settings.end())
        return std::nullopt;
    return it->second;
}

void CAlarmData::put(const AlarmSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_settings.insert_or_assign({settings.DevID, settings.Channel}, settings);
}

void CAlarmData::load(const QList<AlarmSettings>& settings)
{
    std::lock_guard lock(m_mutex);
    for (const AlarmSettings& channel : settings)
        m_settings.insert_or_assign({channel.DevID, channel.Channel}, channel);
}

void CAlarmData::removeDevice(long deviceId)
{
    std::lock_guard lock(m_mutex);
    const auto first = m_settings.lower_bound({deviceId, std::numeric_limits<int>::min()});
    const auto last = m_settings.upper_bound({deviceId, std::numeric_limits<int>::max()});
    m_settings.erase(first, last);
}

void CAlarmData::clear()
{
    std::lock_guard lock(m_mutex);
    m_settings.clear();
}

int CAlarmData::size() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_settings.size());
}
