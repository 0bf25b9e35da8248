// The play-window tables of the run-time state.
#include "Global/GlobalAppData.h"

using namespace tarn::wnd;

void CGlobalAppData::buildWindowTables()
{
    for (int number = 0; number < kLiveCount; ++number)
        m_liveWnds.emplace(number, std::make_unique<CPlayWndInfo>(number));
    for (int number = 0; number < kPlaybackInitialCount; ++number)
        m_playbackWnds.emplace(number, std::make_unique<CPlayWndInfo>(number));
    for (int number = 0; number < kAlarmWindowCount; ++number)
        m_alarmWnds[number] = std::make_unique<CPlayWndInfo>(number);
    m_walk = m_liveWnds.end();
}

CPlayWndInfo* CGlobalAppData::find(const WndTable& table, int wndNo) const
{
    const auto it = table.find(wndNo);
    return it == table.end() ? nullptr : it->second.get();
}

CPlayWndInfo* CGlobalAppData::findOrCreate(WndTable& table, int wndNo)
{
    auto& record = table[wndNo];
    if (!record)
        record = std::make_unique<CPlayWndInfo>(wndNo);
    return record.get();
}

void CGlobalAppData::bindHandle(CPlayWndInfo* record, void* handle)
{
    const auto previous = m_wndsByHandle.find(record->GetHWND());
    if (previous != m_wndsByHandle.end() && previous->second == record)
        m_wndsByHandle.erase(previous);
    record->SetHWnd(handle);
    if (handle)
        m_wndsByHandle[handle] = record;
}

CPlayWndInfo* CGlobalAppData::GetPlayWndInfo(int wndNo)
{
    std::lock_guard lock(m_wndMutex);
    return find(m_liveWnds, wndNo);
}

CPlayWndInfo* CGlobalAppData::GetPlayWndInfo(long deviceId, int channel)
{
    std::lock_guard lock(m_wndMutex);
    for (const auto& [number, record] : m_liveWnds) {
        if (record->GetPlayType() == EnumPlayType::Live
            && record->GetDeviceID() == static_cast<unsigned long>(deviceId)
            && record->GetChannel() == channel)
            return record.get();
    }
    return nullptr;
}

CPlayWndInfo* CGlobalAppData::GetPlayWndInfo(void* handle)
{
    std::lock_guard lock(m_wndMutex);
    const auto it = m_wndsByHandle.find(handle);
    return it == m_wndsByHandle.end() ? nullptr : it->second;
}

CPlayWndInfo* CGlobalAppData::GetFirstPlayWndInfo()
{
    std::lock_guard lock(m_wndMutex);
    m_walk = m_liveWnds.begin();
    return m_walk == m_liveWnds.end() ? nullptr : m_walk->second.get();
}

CPlayWndInfo* CGlobalAppData::GetNextPlayWndInfo()
{
    std::lock_guard lock(m_wndMutex);
    if (m_walk == m_liveWnds.end() || ++m_walk == m_liveWnds.end())
        return nullptr;
    return m_walk->second.get();
}

void CGlobalAppData::SetPlayWndHWnd(void* handle, int wndNo)
{
    if (wndNo < 0)
        return;
    std::lock_guard lock(m_wndMutex);
    bindHandle(findOrCreate(m_liveWnds, wndNo), handle);
}

void CGlobalAppData::RefreshWnd(void* handle)
{
    if (CPlayWndInfo* record = GetPlayWndInfo(handle))
        record->Reset();
}

CPlayWndInfo* CGlobalAppData::GetPlaybackWndInfo(int wndNo)
{
    if (wndNo < 0)
        return nullptr;
    std::lock_guard lock(m_wndMutex);
    return find(m_playbackWnds, wndNo);
}

CPlayWndInfo* CGlobalAppData::GetPlaybackWndInfo(long deviceId, int channel)
{
    std::lock_guard lock(m_wndMutex);
    for (int number = 0; number < kPlaybackInitialCount; ++number) {
        CPlayWndInfo* record = find(m_playbackWnds, number);
        const EnumPlayType type = record->GetPlayType();
        if ((type == EnumPlayType::DevicePlayback || type == EnumPlayType::LocalFile)
            && record->GetDeviceID() == static_cast<unsigned long>(deviceId)
            && record->GetChannel() == channel)
            return record;
    }
    return nullptr;
}

void CGlobalAppData::SetPlayBackWndHWnd(void* handle, int wndNo)
{
    if (wndNo < 0)
        return;
    std::lock_guard lock(m_wndMutex);
    bindHandle(findOrCreate(m_playbackWnds, wndNo), handle);
}

void CGlobalAppData::SetPlaybackWndHwnd(void* handle, int wndNo)
{
    std::lock_guard lock(m_wndMutex);
    if (CPlayWndInfo* record = find(m_playbackWnds, wndNo))
        bindHandle(record, handle);
}

CPlayWndInfo* CGlobalAppData::GetPlayAlarmWndInfo(int wndNo)
{
    if (wndNo < 0 || wndNo >= kAlarmWindowCount)
        return nullptr;
    return m_alarmWnds[wndNo].get();
}

void CGlobalAppData::SetPlayAlarmWndHwnd(void* handle, int wndNo)
{
    if (CPlayWndInfo* record = GetPlayAlarmWndInfo(wndNo))
        record->SetHWnd(handle);
}
