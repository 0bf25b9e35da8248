// Run-time state per device and channel, each map under its own mutex.
#include "Global/DataCenter.h"

#include "Global/AlarmData.h"
#include "Global/RecordData.h"

#include <iterator>

namespace {

// The device-id field of a channel-state key "<device>:<channel>:<class>".
bool keyOfDevice(const std::string& key, long id)
{
    const std::string prefix = std::to_string(id);
    return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0
        && key[prefix.size()] == ':';
}

template <typename Map, typename Value>
int copyEntry(std::mutex& mutex, const Map& map, unsigned long id, Value& out)
{
    std::lock_guard lock(mutex);
    const auto it = map.find(id);
    if (it == map.end())
        return -1;
    out = it->second;
    return 0;
}

template <typename Map, typename Key, typename Value>
void storeEntry(std::mutex& mutex, Map& map, const Key& key, const Value& value)
{
    std::lock_guard lock(mutex);
    map[key] = value;
}

} // namespace

DEV_STATUS CDataCenter::GetDevStatus(long id) const
{
    std::lock_guard lock(m_statusMutex);
    const auto it = m_devStatus.find(id);
    return it == m_devStatus.end() ? DEV_STATUS_OFFLINE : it->second;
}

void CDataCenter::SetDevStatus(long id, DEV_STATUS status)
{
    storeEntry(m_statusMutex, m_devStatus, id, status);
}

void CDataCenter::DelDevStatus(long id)
{
    std::lock_guard lock(m_statusMutex);
    m_devStatus.erase(id);
}

bool CDataCenter::GetChnStatus(const std::string& key, __CHANEL_STATUS& out) const
{
    std::lock_guard lock(m_chnStatusMutex);
    const auto it = m_chnStatus.find(key);
    if (it == m_chnStatus.end())
        return false;
    out = it->second;
    return true;
}

void CDataCenter::SetChnStatus(const std::string& key, __CHANEL_STATUS status)
{
    storeEntry(m_chnStatusMutex, m_chnStatus, key, status);
}

void CDataCenter::SetDevChanStatus(long id, __CHANEL_STATUS status)
{
    std::lock_guard lock(m_chnStatusMutex);
    for (auto& [key, state] : m_chnStatus) {
        if (keyOfDevice(key, id))
            state = status;
    }
}

int CDataCenter::GetDevAccTalkFormat(unsigned long id, TQ_TALKFORMAT_LIST& out) const
{
    return copyEntry(m_talkFormatMutex, m_talkFormats, id, out);
}

int CDataCenter::SetDevAccTalkFormat(unsigned long id, const TQ_TALKFORMAT_LIST& formats)
{
    storeEntry(m_talkFormatMutex, m_talkFormats, id, formats);
    return 0;
}

int CDataCenter::GetDevTalkTypeInfo(unsigned long id, TQ_TALK_CODING_TYPE, TQ_TALKDECODE_INFO& out) const
{
    std::lock_guard lock(m_talkFormatMutex);
    const auto it = m_talkFormats.find(id);
    if (it == m_talkFormats.end() || it->second.nTypeNum < 1)
        return -1;
    out = it->second.vTalkFormat[0];
    return 0;
}

int CDataCenter::GetDevChannelName(unsigned long id, TQ_CHANNELNAME_CFG& out) const
{
    return copyEntry(m_channelNameMutex, m_channelNames, id, out);
}

int CDataCenter::SetDevChannelName(unsigned long id, const TQ_CHANNELNAME_CFG& names)
{
    storeEntry(m_channelNameMutex, m_channelNames, id, names);
    return 0;
}

int CDataCenter::GetDisplaySplit(unsigned long id) const
{
    if (GetDevStatus(static_cast<long>(id)) != DEV_STATUS_ONLINE)
        return 0;
    int split = 0;
    return copyEntry(m_displaySplitMutex, m_displaySplit, id, split) == 0 ? split : 0;
}

void CDataCenter::SetDisplaySplit(unsigned long id, int split)
{
    storeEntry(m_displaySplitMutex, m_displaySplit, id, split);
}

int CDataCenter::SetLocalRecord(const std::string& key, bool on)
{
    std::lock_guard lock(m_windowOptionMutex);
    m_windowOptions[key].bLocalRecord = on;
    return 0;
}

bool CDataCenter::GetLocalRecord(const std::string& key) const
{
    std::lock_guard lock(m_windowOptionMutex);
    const auto it = m_windowOptions.find(key);
    return it != m_windowOptions.end() && it->second.bLocalRecord;
}

int CDataCenter::GetFirstLocalRecord(bool& on, std::string& key)
{
    {
        std::lock_guard lock(m_windowOptionMutex);
        m_windowOptionCursor
            = m_windowOptions.empty() ? std::nullopt : std::optional(m_windowOptions.begin()->first);
    }
    return GetNextLocalRecord(on, key);
}

int CDataCenter::GetNextLocalRecord(bool& on, std::string& key)
{
    std::lock_guard lock(m_windowOptionMutex);
    if (!m_windowOptionCursor)
        return -1;
    // The cursor holds the key of the next entry, so entries removed or
    // added meanwhile never leave it dangling.
    const auto it = m_windowOptions.lower_bound(*m_windowOptionCursor);
    if (it == m_windowOptions.end()) {
        m_windowOptionCursor.reset();
        return -1;
    }
    key = it->first;
    on = it->second.bLocalRecord;
    const auto following = std::next(it);
    m_windowOptionCursor
        = following == m_windowOptions.end() ? std::nullopt : std::optional(following->first);
    return 0;
}

void CDataCenter::forgetDeviceCaches(long id)
{
    const auto key = static_cast<unsigned long>(id);
    {
        std::lock_guard lock(m_talkFormatMutex);
        m_talkFormats.erase(key);
    }
    {
        std::lock_guard lock(m_channelNameMutex);
        m_channelNames.erase(key);
    }
    std::lock_guard lock(m_chnStatusMutex);
    std::erase_if(m_chnStatus, [&](const auto& entry) { return keyOfDevice(entry.first, id); });
}

void CDataCenter::clearUserCaches()
{
    {
        std::lock_guard lock(m_statusMutex);
        m_devStatus.clear();
    }
    {
        std::lock_guard lock(m_chnStatusMutex);
        m_chnStatus.clear();
    }
    {
        std::lock_guard lock(m_talkFormatMutex);
        m_talkFormats.clear();
    }
    {
        std::lock_guard lock(m_channelNameMutex);
        m_channelNames.clear();
    }
    {
        std::lock_guard lock(m_displaySplitMutex);
        m_displaySplit.clear();
    }
    {
        std::lock_guard lock(m_windowOptionMutex);
        m_windowOptions.clear();
        m_windowOptionCursor.reset();
    }
    CAlarmData::Instance()->clear();
    CRecordData::Instance()->clearPlans();
}
