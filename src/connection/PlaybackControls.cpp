// Steering a running playback: seek, pause, speed, single frames, zoom, sound.

#include "connection/PlaybackSession.h"

#include "Global/DataCenter.h"
#include "Global/PlayWndInfo.h"
#include "connection/SocketInterFace.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

namespace {

constexpr int kMaxSpeedSteps = 3;
constexpr float kPermille = 1000.0F;
constexpr unsigned int kEnd = 1000;

ISocketInterFace* connectionOf(long deviceId)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    return device ? ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(device->DeviceType),
               static_cast<tagTarn_DeviceVendor>(device->Vendor))
                  : nullptr;
}

} // namespace

bool CPlaybackSession::SetFileSeekPose(unsigned int position, Series_Play_Info* info, bool restart)
{
    if (m_state.playHandle == 0 || info == nullptr)
        return false;
    if (restart) {
        const bool bySpan = m_state.bySpan;
        StopPlayback();
        return StartPlaybackByFile(false, info, bySpan, position, nullptr) > 0;
    }
    m_state.playType = 0;
    ISocketInterFace* connection = connectionOf(static_cast<long>(info->lDeviceID));
    if (connection == nullptr || info->nCurIndex < 0 || info->nCurIndex >= info->fileList.size())
        return false;
    m_state.deviceId = static_cast<long>(info->lDeviceID);
    m_state.channel = info->nChannel;
    m_state.playId = info->nPlayID;
    if (CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info->nWnd)) {
        channel->ResetBuffer(0);
        channel->ResetSourceBuffer(0);
    }
    // The seek counts within the file now playing.
    const TQ_RECORD_INFO& file = info->fileList.at(info->nCurIndex);
    const auto seconds
        = static_cast<long>(static_cast<float>(file.EndTime - file.StartTime) * position / kPermille);
    const auto bytes = static_cast<long>(position / kPermille * static_cast<float>(file.FileSize));
    return connection->SeekPlayBack(m_state.playHandle, seconds, bytes, 0, 0) != 0;
}

bool CPlaybackSession::SetTimeSeekPose(unsigned int position, Time_Play_Info* info, bool restart)
{
    if (!restart || m_state.playHandle == 0 || info == nullptr)
        return false;
    // A span started at its end shows nothing and never ends by itself: the
    // playback has reached its end, and is reported so.
    if (position >= kEnd) {
        if (m_listener)
            m_listener->OnRuntimeNotify(PB_NOTIFY_POSITION, this, static_cast<int>(kEnd));
        return true;
    }
    StopPlayback();
    return StartPlaybackByTime(false, info, position, nullptr, nullptr) > 0;
}

bool CPlaybackSession::PausePlayback(bool)
{
    ISocketInterFace* connection = connectionOf(m_state.deviceId);
    if (connection == nullptr || m_state.playHandle == 0)
        return false;
    const bool pause = !m_state.paused;
    bool result = connection->PausePlayback(m_state.playHandle, 0, 0, pause) != 0;
    if (result)
        m_state.paused = pause;
    if (result && !m_state.download) {
        if (CDecodeChannel* channel = decodeChannel()) {
            result = channel->Pause(0, pause);
            if (result) {
                m_speedDirection = SPEED_NORMAL;
                m_speedLevel = 0;
            }
        }
    }
    return result;
}

bool CPlaybackSession::SpeedChange(Speed_Mode mode)
{
    ISocketInterFace* connection = connectionOf(m_state.deviceId);
    if (connection == nullptr || m_state.playHandle == 0)
        return false;
    const long handle = m_state.playHandle;
    const int channel = m_state.channel;
    switch (mode) {
    case SPEED_NORMAL:
        m_speedDirection = SPEED_NORMAL;
        m_speedLevel = 0;
        return connection->Fast(handle, channel, 0) != 0;
    case SPEED_FASTER:
    case SPEED_SLOWER: {
        const Speed_Mode opposite = mode == SPEED_FASTER ? SPEED_SLOWER : SPEED_FASTER;
        if (m_speedDirection == opposite) {
            --m_speedLevel;
            if (m_speedLevel == 0)
                m_speedDirection = SPEED_NORMAL;
            // A step back towards normal takes the other direction's call.
            return (opposite == SPEED_SLOWER ? connection->Slow(handle, channel, m_speedLevel)
                                             : connection->Fast(handle, channel, m_speedLevel))
                != 0;
        }
        if (m_speedLevel >= kMaxSpeedSteps)
            return false;
        m_speedDirection = mode;
        ++m_speedLevel;
        return (mode == SPEED_FASTER ? connection->Fast(handle, channel, m_speedLevel)
                                     : connection->Slow(handle, channel, m_speedLevel))
            != 0;
    }
    }
    return false;
}

void CPlaybackSession::PlayAtSpeed(int speed)
{
    CDecodeChannel* channel = decodeChannel();
    for (int at = tarn::wnd::kNormalPlaySpeed; at < speed && SpeedChange(SPEED_FASTER); at *= 2)
        if (channel)
            channel->Fast(0);
    for (int at = tarn::wnd::kNormalPlaySpeed; at > speed && SpeedChange(SPEED_SLOWER); at /= 2)
        if (channel)
            channel->Slow(0);
}

bool CPlaybackSession::NextFrame() { return stepFrame(true); }

bool CPlaybackSession::PreFrame() { return stepFrame(false); }

bool CPlaybackSession::stepFrame(bool forward)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    // The player shows a step from the frames it holds, so a paused device
    // must go on sending them; they wait in the player, which goes on from
    // the picture shown when the playback resumes.
    if (forward)
        if (ISocketInterFace* connection = connectionOf(m_state.deviceId))
            connection->PausePlayback(m_state.playHandle, 0, 0, false);
    m_state.paused = true;
    m_speedDirection = SPEED_NORMAL;
    m_speedLevel = 0;
    return forward ? channel->PlayOneByOne(0) : channel->PlayOneByOneBack(0);
}

bool CPlaybackSession::RegionEnlarge(void* window, QPoint from, QPoint to, int width, int height, bool on)
{
    CDecodeChannel* channel = decodeChannel();
    return channel && channel->RegionEnlarge(window, from, to, width, height, on, m_state.playHandle);
}

bool CPlaybackSession::OpenSound()
{
    CDecodeChannel* channel = decodeChannel();
    return channel && channel->PlaySound(static_cast<int>(m_state.playHandle));
}

bool CPlaybackSession::CloseSound()
{
    CDecodeChannel* channel = decodeChannel();
    return channel && channel->StopSound(static_cast<int>(m_state.playHandle));
}
