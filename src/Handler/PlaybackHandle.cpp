// Starting and stopping device playback and downloads.

#include "Handler/PlaybackHandle.h"

#include "Global/AppThread.h"
#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "Logic/PlaybackMode.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <cstring>

namespace {

CPlaybackHandle* g_handle = nullptr;
std::mutex g_handleMutex;

constexpr int kStateStarted = 0;
constexpr int kStateClosed = 1;
constexpr unsigned long kDevicePlayback = 1;
constexpr unsigned long kLocalPlayback = 0;
constexpr auto kReportWaitLimit = std::chrono::seconds(2);

Inner_Msg request(LogicMsgId id, std::uint32_t playId, int mode)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.nParam1 = static_cast<std::int32_t>(playId);
    msg.nParam2 = mode;
    return msg;
}

void sendWindowState(const CPlayWndInfo& window, int state, unsigned long kind)
{
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE,
        static_cast<long>(window.GetDeviceID()), window.GetChannel(), state, nullptr,
        Tarn_IntToTextArg(window.GetWndNo()), kind);
}

void markFile(CPlayWndInfo& window, const TQ_RECORD_INFO& file)
{
    window.SetFileLength(static_cast<unsigned long>(file.FileSize));
    window.SetSource(file.bLocalFile ? 0 : 1);
    window.SetStartTime(static_cast<unsigned long>(file.StartTime));
    window.SetTimePos(static_cast<unsigned long>(file.StartTime));
    window.SetEndTime(static_cast<unsigned long>(file.EndTime));
}

} // namespace

CPlaybackHandle* CPlaybackHandle::Instance()
{
    std::lock_guard lock(g_handleMutex);
    if (!g_handle)
        g_handle = new CPlaybackHandle;
    return g_handle;
}

void CPlaybackHandle::Uninstace()
{
    CPlaybackHandle* handle = nullptr;
    {
        std::lock_guard lock(g_handleMutex);
        std::swap(handle, g_handle);
    }
    delete handle;
}

CPlaybackHandle::CPlaybackHandle()
{
    m_positionThread = std::thread([this] { getTimeProcess(); });
    m_seriesThread = std::thread([this] { seriesLoop(); });
}

CPlaybackHandle::~CPlaybackHandle()
{
    stopConversions();
    {
        std::lock_guard lock(m_localMutex);
        m_seriesStop = true;
    }
    m_fileEndWake.notify_all();
    m_seriesThread.join();
    std::vector<int> local;
    {
        std::lock_guard lock(m_localMutex);
        local = m_localPlayList;
    }
    for (const int number : local)
        ClosePlaybackByWnd(number);
    {
        std::lock_guard lock(m_positionMutex);
        m_positionStop = true;
    }
    m_positionWake.notify_all();
    m_positionThread.join();
}

unsigned CPlaybackHandle::NewPlayId()
{
    // File playback uses window numbers as play ids; a drawn id must never be one.
    for (;;) {
        const unsigned id = CGlobalAppData::Instance()->NewRequestNumber();
        if (id >= static_cast<unsigned>(tarn::wnd::kDecodeChannelCount))
            return id;
    }
}

void CPlaybackHandle::send(Inner_Msg& msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

CPlayWndInfo* CPlaybackHandle::window(int number)
{
    return CGlobalAppData::Instance()->GetPlaybackWndInfo(number);
}

void CPlaybackHandle::rememberWindow(int playId, int window)
{
    std::lock_guard lock(m_playFilesMutex);
    m_playFileMap[playId] = window;
}

void CPlaybackHandle::forgetWindow(int playId)
{
    std::unique_lock lock(m_playFilesMutex);
    m_playFileMap.erase(playId);
    if (std::this_thread::get_id() != m_positionThreadId.load())
        m_reportDone.wait_for(lock, kReportWaitLimit, [&] { return m_reporting != playId; });
}

bool CPlaybackHandle::beginReport(int playId, int window)
{
    std::lock_guard lock(m_playFilesMutex);
    const auto it = m_playFileMap.find(playId);
    if (it == m_playFileMap.end() || it->second != window)
        return false;
    m_reporting = playId;
    return true;
}

void CPlaybackHandle::endReport()
{
    {
        std::lock_guard lock(m_playFilesMutex);
        m_reporting.reset();
    }
    m_reportDone.notify_all();
}

void CPlaybackHandle::reportStopped(const Series_Play_Info& info)
{
    if (info.posCallback)
        info.posCallback(info.nWnd, -1, 0, info.posUser);
}

std::map<int, int> CPlaybackHandle::playFiles()
{
    std::lock_guard lock(m_playFilesMutex);
    return m_playFileMap;
}

bool CPlaybackHandle::StartNetSeriesPlayback(Series_Play_Info& info)
{
    ClosePlaybackByWnd(info.nWnd);
    CPlayWndInfo* record = window(info.nWnd);
    if (record == nullptr || info.nCurIndex < 0 || info.nCurIndex >= info.fileList.size())
        return false;
    CPlaybackDataCenter::Instance()->AddSerielPlayInfo(info.nPlayID, info);
    record->SetDeviceID(static_cast<unsigned long>(info.lDeviceID));
    record->SetChannel(info.nChannel);
    markFile(*record, info.fileList.at(info.nCurIndex));
    record->SetPlayID(info.nPlayID);
    record->SetPlayType(EnumPlayType::DevicePlayback);
    record->SetTimePlay(false);
    record->SetPlaySpeed(tarn::wnd::kNormalPlaySpeed);
    record->SetStatus(EnumPlayStatus::Playing);
    rememberWindow(static_cast<int>(info.nPlayID), info.nWnd);
    Inner_Msg msg = request(LogicMsgId::StartPlayback, info.nPlayID, PlaybackByFile);
    send(msg);
    sendWindowState(*record, kStateStarted, kDevicePlayback);
    return true;
}

bool CPlaybackHandle::StartNetTimePlayback(Time_Play_Info& info, bool flag)
{
    ClosePlaybackByWnd(info.nWnd);
    CPlayWndInfo* record = window(info.nWnd);
    if (record == nullptr)
        return false;
    info.nPlayID = NewPlayId();
    info.hWnd = record->GetHWND();
    record->SetDeviceID(static_cast<unsigned long>(info.lDeviceID));
    record->SetChannel(info.nChannel);
    record->SetStartTime(static_cast<unsigned long>(info.lStartTime));
    record->SetEndTime(static_cast<unsigned long>(info.lEndTime));
    record->SetPlayID(info.nPlayID);
    record->SetPlayType(EnumPlayType::DevicePlayback);
    record->SetTimePlay(true);
    record->SetPlaySpeed(tarn::wnd::kNormalPlaySpeed);
    record->SetStatus(EnumPlayStatus::Playing);
    CPlaybackDataCenter::Instance()->AddTimePlayInfo(info.nPlayID, info);
    rememberWindow(static_cast<int>(info.nPlayID), info.nWnd);
    Inner_Msg msg = request(LogicMsgId::StartPlayback, info.nPlayID, PlaybackByTime);
    msg.nParam3 = flag ? 1 : 0;
    send(msg);
    ++m_timePlaybacks;
    return true;
}

unsigned CPlaybackHandle::StartNetSeriesDownLoad(Series_Play_Info& info, const char* path)
{
    Inner_Msg msg = request(LogicMsgId::StartPlayback, 0, DownloadByFile);
    if (!tarn::msg::putDownloadTarget(msg, path, nullptr))
        return 0;
    info.nPlayID = NewPlayId();
    msg.nParam1 = static_cast<std::int32_t>(info.nPlayID);
    CPlaybackDataCenter::Instance()->AddSerielPlayInfo(info.nPlayID, info);
    send(msg);
    return info.nPlayID;
}

unsigned CPlaybackHandle::StartNetTimeDownLoad(Time_Play_Info& info, const char* path, const char* name)
{
    Inner_Msg msg = request(LogicMsgId::StartPlayback, 0, DownloadByTime);
    if (!tarn::msg::putDownloadTarget(msg, path, name))
        return 0;
    info.nPlayID = NewPlayId();
    msg.nParam1 = static_cast<std::int32_t>(info.nPlayID);
    CPlaybackDataCenter::Instance()->AddTimePlayInfo(info.nPlayID, info);
    send(msg);
    return info.nPlayID;
}

bool CPlaybackHandle::StopNetPlaybackSeries(
    long playId, bool stopOnly, int fileIndex, unsigned long value, bool flag)
{
    const auto info = CPlaybackDataCenter::Instance()->GetSerielPlayInfo(static_cast<unsigned>(playId));
    CPlayWndInfo* record = info ? window(info->nWnd) : nullptr;
    if (!info || record == nullptr || record->GetPlayID() != static_cast<unsigned long>(playId))
        return false;
    Inner_Msg stop = request(LogicMsgId::StopPlayback, static_cast<std::uint32_t>(playId), PlaybackByFile);
    stop.nParam3 = flag ? 1 : 0;
    stop.nParam4 = record->GetChannel();
    stop.lDeviceID = stopOnly ? 1 : 0;
    stop.lParam1 = static_cast<std::int64_t>(value);
    stop.lParam2 = info->nWnd;
    stop.lParam3 = static_cast<std::int64_t>(record->GetDeviceID());
    send(stop);
    keepStop(info->nWnd, stop.nSeq);
    if (stopOnly) {
        releaseOnAnswer(stop.nSeq, static_cast<unsigned>(playId), info);
        forgetWindow(static_cast<int>(playId));
        record->Reset();
        return true;
    }
    // A new record in place of the old: readers of the old one see it unchanged.
    Series_Play_Info next = *info;
    if (fileIndex == -1) {
        // The window keeps its speed: the module plays the next file at it.
        ++next.nCurIndex;
        if (next.nCurIndex < next.fileList.size())
            markFile(*record, next.fileList.at(next.nCurIndex));
    } else {
        next.nCurIndex = fileIndex;
    }
    CPlaybackDataCenter::Instance()->AddSerielPlayInfo(next.nPlayID, next);
    Inner_Msg start = request(LogicMsgId::StartPlayback, static_cast<std::uint32_t>(playId), PlaybackByFile);
    send(start);
    return true;
}

bool CPlaybackHandle::StopNetTimePlayback(long playId, unsigned long value, bool flag)
{
    const auto info = CPlaybackDataCenter::Instance()->GetTimePlayInfo(static_cast<unsigned>(playId));
    CPlayWndInfo* record = info ? window(info->nWnd) : nullptr;
    if (!info || record == nullptr || record->GetPlayID() != static_cast<unsigned long>(playId))
        return false;
    Inner_Msg stop = request(LogicMsgId::StopPlayback, static_cast<std::uint32_t>(playId), PlaybackByTime);
    stop.nParam3 = flag ? 1 : 0;
    stop.nParam4 = -1;
    stop.lParam1 = static_cast<std::int64_t>(value);
    stop.lParam2 = info->nWnd;
    send(stop);
    keepStop(info->nWnd, stop.nSeq);
    forgetWindow(static_cast<int>(playId));
    record->Reset();
    --m_timePlaybacks;
    return true;
}

bool CPlaybackHandle::StopNetSeriesDownLoad(long playId)
{
    Inner_Msg stop = request(LogicMsgId::StopPlayback, static_cast<std::uint32_t>(playId), DownloadByFile);
    send(stop);
    return true;
}

bool CPlaybackHandle::StopNetTimeDownLoad(long playId)
{
    Inner_Msg stop = request(LogicMsgId::StopPlayback, static_cast<std::uint32_t>(playId), DownloadByTime);
    send(stop);
    return true;
}

void CPlaybackHandle::ClosePlaybackByWnd(int number)
{
    CPlayWndInfo* record = window(number);
    const EnumPlayType type = record ? record->GetPlayType() : EnumPlayType::Idle;
    if (type != EnumPlayType::DevicePlayback && type != EnumPlayType::LocalFile)
        return;
    const auto playId = static_cast<long>(record->GetPlayID());
    forgetWindow(static_cast<int>(playId));
    if (type == EnumPlayType::DevicePlayback) {
        const long device = static_cast<long>(record->GetDeviceID());
        const int channel = record->GetChannel();
        if (record->IsTimePlay())
            StopNetTimePlayback(playId, 0, false);
        else
            StopNetPlaybackSeries(playId, true, -1, 0, false);
        // The window is reset by the stop; the host hears which one closed.
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE, device,
            channel, kStateClosed, nullptr, Tarn_IntToTextArg(number), kDevicePlayback);
        return;
    }
    if (CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(number)) {
        channel->StopSound(0);
        channel->StopPreview(0, true);
        channel->CloseFile(0);
    }
    sendWindowState(*record, kStateClosed, kLocalPlayback);
    record->Reset();
    // A local series has ended with its window.
    CPlaybackDataCenter::Instance()->EraseSerielPlayInfo(static_cast<unsigned>(playId));
    forgetLocal(number);
}

int CPlaybackHandle::StartNetTimeMultiPlay(std::vector<Time_Play_Info>& list)
{
    const int count = static_cast<int>(list.size());
    if (count < 1)
        return count;
    bool last = false;
    for (Time_Play_Info& info : list)
        last = StartNetTimePlayback(info, info.nWnd != 0);
    m_multiPlay = 1;
    return last ? 1 : 0;
}

int CPlaybackHandle::NotifyPlayBackButtonState(long device, int channel, int a, int b, int c, int d)
{
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE, device, channel,
        a, Tarn_IntToTextArg(b), Tarn_IntToTextArg(d), static_cast<unsigned long>(c));
    return 1;
}

int CPlaybackHandle::NotifyPlayBackButtonFastOrSlowTip(long device, int channel, int speed, int network)
{
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED, device, channel,
        speed, nullptr, nullptr, static_cast<unsigned long>(network));
    return 1;
}

void CPlaybackHandle::StopMultiPlay()
{
    for (int number = tarn::wnd::kPlaybackFirst; number < tarn::wnd::kLiveClass1First; ++number)
        ClosePlaybackByWnd(number);
    m_multiPlay = 0;
}
