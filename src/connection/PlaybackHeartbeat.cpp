// The heartbeat of a playback session and the callbacks of the SDK and the player.

#include "connection/PlaybackSession.h"

#include "Global/Log.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDateTime>

namespace {

// Two beats fall in each clock second, so a wait that runs a little long does not skip a second.
constexpr auto kBeat = std::chrono::milliseconds(500);
constexpr long kStallSeconds = 10;
constexpr long kEndAfterStillSeconds = 31;
constexpr unsigned long kNearEnd = 901;
constexpr unsigned long kEnd = 1000;
constexpr unsigned long kAllOnes = static_cast<unsigned long>(-1);
constexpr int kPlayTimeInfo = 1;
constexpr int kEarliestYear = 1971;

// The record the player gives for its play time.
struct PlayTime {
    std::int32_t year, month, day, hour, minute, second;
};
// QueryPlayInfo fills this record through a char pointer, so the six 32-bit fields must lie
// without padding.
static_assert(sizeof(PlayTime) == 24);

} // namespace

void CPlaybackSession::StartGetTimerThread()
{
    std::lock_guard lock(m_beatMutex);
    // The constructor and the successful starts both call this; a thread still held makes the
    // repeat call do nothing.
    if (m_heartbeat.joinable())
        return;
    m_stop = false;
    m_heartbeat = std::thread([this] { HeartBeat(); });
}

void CPlaybackSession::StopGetTimerThread()
{
    // The thread is moved out under the lock but joined after it: HeartBeat needs m_beatMutex to
    // see m_stop, so a join under the lock would deadlock.
    std::thread beat;
    {
        std::lock_guard lock(m_beatMutex);
        m_stop = true;
        beat.swap(m_heartbeat);
    }
    m_beatWake.notify_all();
    // A thread cannot join itself, so a stop called by the listener from within a heartbeat report
    // detaches instead.
    if (beat.joinable() && beat.get_id() != std::this_thread::get_id())
        beat.join();
    else if (beat.joinable())
        beat.detach();
}

void CPlaybackSession::HeartBeat()
{
    std::unique_lock lock(m_beatMutex);
    while (!m_stop) {
        // The pass runs unlocked because it calls the listener, which may call back into the start
        // or stop of this thread.
        lock.unlock();
        heartbeatPass();
        lock.lock();
        m_beatWake.wait_for(lock, kBeat, [this] { return m_stop; });
    }
}

void CPlaybackSession::heartbeatPass()
{
    if (m_state.playHandle == 0 || m_listener == nullptr)
        return;
    const long now = Now();
    // Now() counts whole seconds, so the second beat within a second that already had a position
    // report ends here.
    if (now == m_state.lastReportTime)
        return;
    if (m_state.download) {
        const long progress = m_state.progressTime;
        // A progressTime of 0 means no stall clock runs. With progress last seen at 100, the
        // notice goes out at 110 and the clock restarts there, so the next one comes at 120.
        if (progress != 0 && now - progress >= kStallSeconds) {
            m_state.progressTime = now;
            m_listener->OnRuntimeNotify(PB_NOTIFY_STALLED, this, 0);
        }
        return;
    }
    // Moving lastChange along keeps paused time out of the still-picture count below.
    if (m_state.paused) {
        m_state.lastChange = now;
        return;
    }
    unsigned long position = 0;
    if (!GetPlayPose(position))
        return;
    // The player may stop short of 1000. A position still at 950 since second 200 is reported as
    // 950 until second 231, when 1000 is sent in its place; a still picture below 901 never counts
    // as the end.
    if (position == m_state.lastPosition && position >= kNearEnd && !m_state.endReported) {
        if (now - m_state.lastChange >= kEndAfterStillSeconds) {
            m_state.lastPosition = 0;
            m_state.lastChange = 0;
            m_state.endReported = true;
            m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, this, static_cast<int>(kEnd));
        } else {
            m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, this, static_cast<int>(position));
        }
    } else {
        m_state.lastPosition = position;
        m_state.lastChange = now;
        m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, this, static_cast<int>(position));
    }
    m_state.lastReportTime = now;
}

// Shares endReported with the heartbeat, so once one of the two has declared the end by this rule,
// the other does not.
bool CPlaybackSession::IsPlayOver(unsigned long& position, unsigned long now)
{
    if (position == m_state.lastPosition && position >= kNearEnd && !m_state.endReported
        && static_cast<long>(now) - m_state.lastChange >= kEndAfterStillSeconds) {
        m_state.endReported = true;
        position = kEnd;
        return true;
    }
    return false;
}

bool CPlaybackSession::GetPlayPose(unsigned long& position)
{
    const unsigned long start = m_state.spanStart;
    const unsigned long end = m_state.spanEnd;
    unsigned long frame = 0;
    if (decodeChannel() == nullptr || end <= start || !GetCurFrameTime(frame))
        return false;
    // With a span of 1000 to 5000, a picture at 2000 gives 1000 * 1000 / 4000 = 250. Pictures
    // outside the span are held to 0 or 1000.
    position = frame <= start ? 0 : frame < end ? (frame - start) * kEnd / (end - start) : kEnd;
    return true;
}

bool CPlaybackSession::GetCurFrameTime(unsigned long& seconds)
{
    CDecodeChannel* channel = decodeChannel();
    PlayTime time{};
    int needed = 0;
    // A zero month or day, or a year before 1971, counts as no picture time yet, and the caller
    // then reports nothing.
    if (channel == nullptr
        || !channel->QueryPlayInfo(0, kPlayTimeInfo, reinterpret_cast<char*>(&time), sizeof time, &needed)
        || time.year < kEarliestYear || time.month == 0 || time.day == 0)
        return false;
    const QDateTime local(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second));
    // The fields are taken as local time of this computer.
    seconds = static_cast<unsigned long>(local.toSecsSinceEpoch());
    return true;
}

void CPlaybackSession::DownPoseCallback(long, unsigned long total, unsigned long done, void* user)
{
    if (user)
        static_cast<CPlaybackSession*>(user)->DealWithDownPosCallback(total, done);
}

void CPlaybackSession::DealWithDownPosCallback(unsigned long total, unsigned long done)
{
    if (m_state.download)
        waitForDownloadName();
    // Leaving here also keeps the division by total below from seeing a zero.
    if (total == 0) {
        if (m_listener)
            m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, this, static_cast<int>(kEnd));
        return;
    }
    if (m_listener == nullptr)
        return;
    m_state.progressTime = Now();
    m_state.totalSize = total;
    m_state.doneSize = done;
    qCDebug(lcDevice) << "update dwDownLoadSize " << done << "  _dwTotalSize_" << total;
    unsigned long permille = 0;
    // All bits set in done marks the finish, not a size. Clearing progressTime stops the stall
    // clock.
    if (done == kAllOnes) {
        permille = kEnd;
        m_state.doneSize = total;
        m_state.progressTime = 0;
    } else {
        // The product needs 64 bits: 5000000 * 1000 exceeds a 32-bit unsigned long. Of a total of
        // 8000000 this gives 625.
        permille = static_cast<unsigned long>(static_cast<unsigned long long>(done) * kEnd / total);
    }
    if (m_state.download) {
        // The flag is tested before it is set, so the first 1000 still reaches the listener and
        // later reports are dropped.
        if (!m_state.downloadComplete)
            m_listener->OnRuntimeNotify(PB_NOTIFY_DOWNLOAD, this, static_cast<int>(permille));
        if (permille >= kEnd) {
            m_state.downloadComplete = true;
            qCDebug(lcDevice) << "DealWithDownPosCallback pos = " << permille;
        }
        return;
    }
    // The end of the data: the player reports the end once it has shown it all.
    if (CDecodeChannel* channel = decodeChannel()) {
        channel->InputData(0, nullptr, 1024, 0, 0, 0, 0);
        qCDebug(lcDevice) << "pChannel->InputData(0,NULL,1024,0);";
    }
}

void CPlaybackSession::DataCallback(
    long, unsigned long type, unsigned char* data, unsigned long length, void* user)
{
    auto* self = static_cast<CPlaybackSession*>(user);
    if (self == nullptr || self->m_state.download)
        return;
    // Until a start has stored its decode channel number there is no channel here, and the data is
    // dropped.
    if (CDecodeChannel* channel = self->decodeChannel())
        channel->InputData(0, data, length, static_cast<int>(type), 0, 0, 0);
}

void CPlaybackSession::PlayEndCallBack(long, void* user)
{
    auto* self = static_cast<CPlaybackSession*>(user);
    if (self && self->m_listener)
        self->m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, self, static_cast<int>(kEnd));
}
