// Local file playback: a series of the library's own recordings in one
// playback window, each file opened on the window's decode channel.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/PlaybackDataCenter.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"
#include "storage/RecordIndex.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace {

constexpr auto kStopAnswerWait = std::chrono::seconds(5);
constexpr int kIndexedRecordType = 2;
constexpr int kStampLength = 14;
constexpr unsigned kNoTime = 0xFFFFFFFFu;
constexpr int kNormal = tarn::wnd::kNormalPlaySpeed;

// A record's path, or for one whose field could not hold it, the whole
// path that the index keeps under its device, channel and start.
QByteArray localPathOf(const TQ_RECORD_INFO& file)
{
    const std::size_t length = strnlen(file.FilePath, sizeof file.FilePath);
    if (length != 0)
        return QByteArray(file.FilePath, static_cast<int>(length));
    return CStorageManager::Instance()
        ->FullPathOf(static_cast<long>(file.DevID), file.Channel, static_cast<long>(file.StartTime))
        .toLocal8Bit();
}

float fractionOf(long at, long begin, long end)
{
    return static_cast<float>(at - begin) / static_cast<float>(end - begin);
}

} // namespace

void CPlaybackHandle::keepStop(int window, std::uint32_t seq)
{
    std::lock_guard lock(m_stopsMutex);
    const auto earlier = m_pendingStops.find(window);
    if (earlier != m_pendingStops.end())
        m_answeredStops.erase(earlier->second);
    m_pendingStops[window] = seq;
}

void CPlaybackHandle::noteStopAnswered(std::uint32_t seq)
{
    {
        std::lock_guard lock(m_stopsMutex);
        for (const auto& [window, pending] : m_pendingStops) {
            if (pending == seq)
                m_answeredStops.insert(seq);
        }
    }
    m_stopsAnswered.notify_all();
}

bool CPlaybackHandle::waitForStop(int window)
{
    std::unique_lock lock(m_stopsMutex);
    const auto pending = m_pendingStops.find(window);
    if (pending == m_pendingStops.end())
        return true;
    const std::uint32_t seq = pending->second;
    const bool answered
        = m_stopsAnswered.wait_for(lock, kStopAnswerWait, [&] { return m_answeredStops.count(seq) != 0; });
    m_answeredStops.erase(seq);
    m_pendingStops.erase(window);
    return answered;
}

unsigned CPlaybackHandle::GetStartTimeFromFileName(const char* path)
{
    QString name = QString::fromLocal8Bit(path ? path : "");
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QDateTime stamp = QDateTime::fromString(name.left(kStampLength), QStringLiteral("yyyyMMddhhmmss"));
    qCDebug(lcMedia) << "GetStartTimeFromFileName" << stamp;
    return stamp.isValid() ? static_cast<unsigned>(stamp.toSecsSinceEpoch()) : kNoTime;
}

bool CPlaybackHandle::openLocalFile(const Series_Play_Info& info, bool first)
{
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info.nWnd);
    if (channel == nullptr)
        return false;
    const TQ_RECORD_INFO& file = info.fileList.at(info.nCurIndex);
    QByteArray path = localPathOf(file);
    if (path.isEmpty() || !channel->OpenFile(0, info.nListValue, path.data()))
        return false;
    const long start = static_cast<long>(info.lStartTime);
    if (!first || start <= 0)
        return true;
    if (info.nCurIndex == 0 && start > file.StartTime && start < file.EndTime) {
        channel->SetPlayPos(
            0, fractionOf(start, static_cast<long>(file.StartTime), static_cast<long>(file.EndTime)));
    } else if (file.Type == kIndexedRecordType) {
        long begin = 0;
        long end = 0;
        if (CStorageManager::Instance()->GetTimes(static_cast<long>(info.lDeviceID), info.nChannel,
                static_cast<int>(GetStartTimeFromFileName(path.constData())), begin, end)
            && start > begin && end > begin)
            channel->SetPlayPos(0, fractionOf(start, begin, end));
    }
    return true;
}

bool CPlaybackHandle::StartLocSeriesPlayback(const Series_Play_Info& info, bool first)
{
    CPlayWndInfo* record = window(info.nWnd);
    if (info.fileList.isEmpty() || record == nullptr || info.nCurIndex < 0
        || info.nCurIndex >= info.fileList.size())
        return false;
    const bool devicePlays = record->GetPlayType() == EnumPlayType::DevicePlayback;
    qCDebug(lcMedia) << (first ? "________ClosePlaybackByWnd______0" : "________ClosePlaybackByWnd______1");
    ClosePlaybackByWnd(info.nWnd);
    // The device stream must have left the window before a file takes it.
    if (first && devicePlays && !waitForStop(info.nWnd))
        return false;
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info.nWnd);
    if (channel == nullptr || !openLocalFile(info, first))
        return false;
    channel->AddHWnd(info.hWnd);
    if (!channel->StartPreview(0)) {
        channel->CloseFile(0);
        return false;
    }
    CPlaybackDataCenter::Instance()->AddSerielPlayInfo(info.nPlayID, info);
    channel->SetFileEndCallBack(0, &CPlaybackHandle::FileEndCallback, this);
    record->SetAudioSwitch(false);
    record->SetDeviceID(static_cast<unsigned long>(info.lDeviceID));
    record->SetChannel(info.nChannel);
    record->SetPlayType(EnumPlayType::LocalFile);
    record->SetTimePlay(false);
    record->SetPlayID(info.nPlayID);
    record->SetStatus(EnumPlayStatus::Playing);
    {
        std::lock_guard lock(m_localMutex);
        if (std::find(m_localPlayList.begin(), m_localPlayList.end(), info.nWnd) == m_localPlayList.end())
            m_localPlayList.push_back(info.nWnd);
    }
    rememberWindow(static_cast<int>(info.nPlayID), info.nWnd);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE,
        static_cast<long>(info.lDeviceID), info.nChannel, 0, nullptr, Tarn_IntToTextArg(info.nWnd), 0);
    return true;
}

void CPlaybackHandle::FileEndCallback(long port, void* user)
{
    auto* self = static_cast<CPlaybackHandle*>(user);
    if (self == nullptr)
        return;
    {
        std::lock_guard lock(self->m_localMutex);
        self->m_fileEnds.push_back(static_cast<int>(port));
    }
    self->m_fileEndWake.notify_all();
}

// File ends are handled here rather than on the player's thread, which the
// close of the file must not wait for, and whatever thread made the handler.
void CPlaybackHandle::seriesLoop()
{
    std::unique_lock lock(m_localMutex);
    for (;;) {
        m_fileEndWake.wait(lock, [this] { return m_seriesStop || !m_fileEnds.empty(); });
        if (m_seriesStop)
            return;
        const int number = m_fileEnds.front();
        m_fileEnds.pop_front();
        lock.unlock();
        OnFileEnd(static_cast<unsigned long>(number));
        lock.lock();
    }
}

void CPlaybackHandle::forgetLocal(int number)
{
    std::lock_guard lock(m_localMutex);
    m_localPlayList.erase(
        std::remove(m_localPlayList.begin(), m_localPlayList.end(), number), m_localPlayList.end());
}

void CPlaybackHandle::OnFileEnd(unsigned long window)
{
    const int number = static_cast<int>(window);
    CPlayWndInfo* record = this->window(number);
    const auto info = record && record->GetPlayType() != EnumPlayType::Idle
        ? CPlaybackDataCenter::Instance()->GetSerielPlayInfo(static_cast<unsigned>(record->GetPlayID()))
        : nullptr;
    if (!info) {
        forgetLocal(number);
        return;
    }
    if (info->posCallback)
        info->posCallback(number, -1, 0, info->posUser);
    Series_Play_Info next = *info;
    ++next.nCurIndex;
    if (next.nCurIndex >= next.fileList.size()) {
        qCDebug(lcMedia) << "________ClosePlaybackByWnd______2";
        ClosePlaybackByWnd(number);
        forgetLocal(number);
        return;
    }
    const int speed = record->GetPlaySpeed();
    qCDebug(lcMedia) << "________ClosePlaybackByWnd______3";
    if (!StartLocSeriesPlayback(next, false)) {
        forgetLocal(number);
        return;
    }
    for (int s = kNormal; s < speed; s *= 2)
        QuickPlayback(number);
    for (int s = kNormal; s > speed; s /= 2)
        SlowPlayback(number);
}
