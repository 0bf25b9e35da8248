// What the playback module answers and reports, on the pump's thread, and
// the position thread.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "Handler/PlayedWindow.h"
#include "Logic/PlaybackMode.h"
#include "connection/PlaybackListener.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <cstring>

namespace {

constexpr long kEnd = 1000;
constexpr auto kPositionEvery = std::chrono::seconds(1);
constexpr int kRecordType2 = 2;

Inner_Msg stopRequest(unsigned playId, int mode)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::StopPlayback, LogicMsgKind::Request);
    msg.nParam1 = static_cast<std::int32_t>(playId);
    msg.nParam2 = mode;
    return msg;
}

bool playsId(const CPlayWndInfo* window, unsigned playId)
{
    return window != nullptr && window->GetPlayID() == playId;
}

QByteArray bytesOf(std::string_view text) { return QByteArray(text.data(), static_cast<int>(text.size())); }

long permilleOf(long stamp, long begin, long end)
{
    return static_cast<long>(static_cast<float>(stamp - begin) / static_cast<float>(end - begin) * kEnd);
}

} // namespace

int CPlaybackHandle::OnLogicMsgAck(Inner_Msg& request, Inner_Msg& ack)
{
    const auto id = request.nMsgID;
    if (id == LogicMsgId::StopPlayback) {
        noteStopAnswered(request.nSeq);
        releaseAnswered(request);
    }
    if (id == LogicMsgId::StartPlayback)
        OnStartPlaybackResponse(request, ack);
    // A device playback's pause is told once the window's player holds
    // still, so what the window shows then is what it keeps showing.
    if (id == LogicMsgId::PausePlayback && ack.nResult == 0) {
        const CPlayWndInfo* window
            = CGlobalAppData::Instance()->GetPlaybackWndInfo(static_cast<int>(request.lParam2));
        if (playsId(window, static_cast<unsigned>(request.nParam1)))
            tarn::playback::tellPaused(*window, request.lDeviceID != 0);
    }
    return 0;
}

void CPlaybackHandle::releaseOnAnswer(
    std::uint32_t seq, unsigned playId, std::shared_ptr<Series_Play_Info> info)
{
    std::lock_guard lock(m_stopsMutex);
    m_releases[seq] = {playId, std::move(info)};
}

// Whatever the module answered, the play record of a stop has ended. A
// playback by file keeps its window number as play id, so only the very
// record that was stopped goes; the other modes draw a new id every time.
void CPlaybackHandle::releaseAnswered(const Inner_Msg& stop)
{
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    const auto playId = static_cast<unsigned>(stop.nParam1);
    switch (stop.nParam2) {
    case PlaybackByFile: {
        SeriesRelease release;
        {
            std::lock_guard lock(m_stopsMutex);
            const auto it = m_releases.find(stop.nSeq);
            if (it == m_releases.end())
                return;
            release = std::move(it->second);
            m_releases.erase(it);
        }
        store->EraseSerielPlayInfo(release.playId, release.info);
        return;
    }
    case DownloadByFile:
        store->EraseSerielPlayInfo(playId);
        return;
    default:
        store->EraseTimePlayInfo(playId);
        return;
    }
}

void CPlaybackHandle::OnStartPlaybackResponse(Inner_Msg& request, Inner_Msg& ack)
{
    const auto playId = static_cast<unsigned>(request.nParam1);
    const int mode = request.nParam2;
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    if (mode == DownloadByFile || mode == DownloadByTime) {
        // The request's text is the download folder: nothing of it is removed.
        if (ack.nResult != 0 && mode == DownloadByFile)
            store->EraseSerielPlayInfo(playId);
        else if (ack.nResult != 0)
            store->EraseTimePlayInfo(playId);
        return;
    }
    int number = -1;
    if (mode == PlaybackByFile) {
        if (const auto info = store->GetSerielPlayInfo(playId))
            number = info->nWnd;
    } else if (const auto info = store->GetTimePlayInfo(playId)) {
        number = info->nWnd;
    }
    CPlayWndInfo* record = window(number);
    if (record == nullptr)
        return;
    record->SetRecAck(true);
    if (ack.nResult == 0)
        return;
    if (playsId(record, playId)) {
        const long device = static_cast<long>(record->GetDeviceID());
        const int channel = record->GetChannel();
        forgetWindow(static_cast<int>(playId));
        record->Reset();
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE, device,
            channel, 1, nullptr, Tarn_IntToTextArg(number), 1);
    }
    if (mode == PlaybackByTime) {
        --m_timePlaybacks;
        store->EraseTimePlayInfo(playId);
    } else {
        store->EraseSerielPlayInfo(playId);
    }
}

void CPlaybackHandle::OnNotifyPlaybackStatus(Inner_Msg& msg)
{
    const int event = msg.nParam1;
    const int mode = msg.nParam2;
    const unsigned playId = tarn::msg::playIdOf(msg);
    if (event == PB_NOTIFY_POSITION || event == PB_NOTIFY_DOWNLOAD) {
        OnPlayPoseNotify(msg, mode, playId, static_cast<long>(msg.lParam1));
        return;
    }
    if (event != PB_NOTIFY_STALLED)
        return;
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    if (mode == PlaybackByFile && store->GetSerielPlayInfo(playId)) {
        StopNetPlaybackSeries(playId, true, -1, 0, false);
    } else if ((mode == DownloadByFile && store->GetSerielPlayInfo(playId))
        || (mode == DownloadByTime && store->GetTimePlayInfo(playId))) {
        // A stalled download, a lost link among others, ends and is reported.
        Inner_Msg stop = stopRequest(playId, mode);
        send(stop);
    } else if (mode == PlaybackByTime && store->GetTimePlayInfo(playId)) {
        StopNetTimePlayback(playId, 0, false);
    }
}

void CPlaybackHandle::OnPlayPoseNotify(Inner_Msg& msg, int mode, unsigned playId, long permille)
{
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    if (mode == PlaybackByFile) {
        const auto info = store->GetSerielPlayInfo(playId);
        if (!info || !playsId(window(info->nWnd), playId) || permille != kEnd)
            return;
        const bool last = info->nCurIndex + 1 >= info->fileList.size();
        StopNetPlaybackSeries(playId, last, -1, 0, false);
        // The window has left the position thread: this is its last report.
        if (last)
            reportStopped(*info);
    } else if (mode == DownloadByFile) {
        if (!store->GetSerielPlayInfo(playId))
            return;
        if (permille == kEnd) {
            Inner_Msg stop = stopRequest(playId, DownloadByFile);
            send(stop);
        }
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS,
            static_cast<long>(msg.lParam2), msg.nParam3, static_cast<int>(playId),
            bytesOf(tarn::msg::downloadFileOf(msg)).constData(),
            bytesOf(tarn::msg::downloadFolderOf(msg)).constData(), static_cast<unsigned long>(permille));
    } else if (mode == PlaybackByTime) {
        const auto info = store->GetTimePlayInfo(playId);
        if (info && playsId(window(info->nWnd), playId) && permille == kEnd) {
            forgetWindow(static_cast<int>(playId));
            StopNetTimePlayback(playId, 0, false);
        }
    } else if (mode == DownloadByTime && store->GetTimePlayInfo(playId)) {
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS,
            static_cast<long>(msg.lParam2), msg.nParam3, static_cast<int>(playId),
            bytesOf(tarn::msg::downloadFileOf(msg)).constData(),
            bytesOf(tarn::msg::downloadFolderOf(msg)).constData(), static_cast<unsigned long>(permille));
        if (permille == kEnd) {
            forgetWindow(static_cast<int>(playId));
            Inner_Msg stop = stopRequest(playId, DownloadByTime);
            send(stop);
        }
    }
}

void CPlaybackHandle::getTimeProcess()
{
    m_positionThreadId = std::this_thread::get_id();
    std::unique_lock lock(m_positionMutex);
    while (!m_positionStop) {
        lock.unlock();
        for (const auto& [playId, number] : playFiles()) {
            // The copy may be older than a stop: only what still plays is reported.
            if (!beginReport(playId, number))
                continue;
            const bool ended = reportPosition(playId, number);
            endReport();
            if (ended)
                ClosePlaybackByWnd(number);
        }
        lock.lock();
        m_positionWake.wait_for(lock, kPositionEvery, [this] { return m_positionStop; });
    }
}

// Reports through the callback of what the window plays: its time record when
// it plays by time, else its series.
bool CPlaybackHandle::reportPosition(int playId, int number)
{
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(number);
    CPlayWndInfo* record = window(number);
    if (channel == nullptr || record == nullptr)
        return false;
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    PlayPosCallback callback = nullptr;
    void* user = nullptr;
    long begin = 0;
    long end = 0;
    bool closeAtEnd = false;
    if (record->IsTimePlay()) {
        const auto info = store->GetTimePlayInfo(static_cast<unsigned>(playId));
        if (!info)
            return false;
        callback = info->posCallback;
        user = info->posUser;
        begin = static_cast<long>(info->lStartTime);
        end = static_cast<long>(info->lEndTime);
    } else {
        const auto info = store->GetSerielPlayInfo(static_cast<unsigned>(number));
        if (!info || info->nCurIndex < 0 || info->nCurIndex >= info->fileList.size())
            return false;
        callback = info->posCallback;
        user = info->posUser;
        const TQ_RECORD_INFO& file = info->fileList.at(info->nCurIndex);
        begin = static_cast<long>(file.StartTime);
        end = static_cast<long>(file.EndTime);
        closeAtEnd = info->fileList.size() == 1 && file.Type == kRecordType2;
    }
    if (callback == nullptr)
        return false;
    if (record->GetStatus() == EnumPlayStatus::Idle) {
        callback(number, -1, 0, user);
        return false;
    }
    const auto stamp = static_cast<long>(channel->GetCurStamp(static_cast<int>(record->GetPlayHandle())));
    if (record->GetPlayType() == EnumPlayType::LocalFile) {
        callback(number, static_cast<long>(channel->GetPlayPos(0) * kEnd), stamp, user);
        return closeAtEnd && stamp >= end;
    }
    if (end - begin > 0 && stamp - begin >= 0)
        callback(number, permilleOf(stamp, begin, end), stamp, user);
    return false;
}
