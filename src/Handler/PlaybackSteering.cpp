// Steering a playback window: a device playback through requests, local
// files on the window's decode channel.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Global/MessageFields.h"
#include "Handler/PlayedWindow.h"
#include "Logic/PlaybackMode.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <cstring>

namespace {

using tarn::playback::Played;
using tarn::playback::playedIn;
using tarn::playback::tellPaused;

constexpr int kFastest = 8192;
constexpr int kSlowest = 128;

CDecodeChannel* channelOf(int number) { return CDecodeManager::Instance()->GetDecodeChannel(number); }

int timePlayMode(const CPlayWndInfo& record) { return record.IsTimePlay() ? PlaybackByTime : PlaybackByFile; }

Inner_Msg windowRequest(LogicMsgId id, const CPlayWndInfo& record)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.nParam1 = static_cast<std::int32_t>(record.GetPlayID());
    msg.nParam2 = timePlayMode(record);
    msg.nParam4 = -1;
    msg.lParam2 = record.GetWndNo();
    return msg;
}

Inner_Msg stepRequest(LogicMsgId id, const CPlayWndInfo& record)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.nParam2 = timePlayMode(record);
    tarn::msg::putPlayId(msg, static_cast<unsigned>(record.GetPlayID()));
    msg.lParam1 = static_cast<std::int64_t>(record.GetPlayHandle());
    msg.lParam2 = record.GetWndNo();
    return msg;
}

Inner_Msg windowNotify(LogicMsgId id, const CPlayWndInfo& record)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Notification);
    msg.nParam1 = record.GetChannel();
    msg.lDeviceID = static_cast<std::int64_t>(record.GetDeviceID());
    msg.lParam1 = record.IsTimePlay() ? 1 : 0;
    return msg;
}

} // namespace

void tarn::playback::tellPaused(const CPlayWndInfo& record, bool paused)
{
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_PAUSED,
        static_cast<long>(record.GetDeviceID()), record.GetChannel(), paused ? 1 : 0, nullptr, nullptr, 0);
}

bool CPlaybackHandle::PausePlayback(int number)
{
    CPlayWndInfo* record = window(number);
    const Played played = playedIn(record);
    if (played == Played::None)
        return true;
    const EnumPlayStatus status = record->GetStatus();
    record->SetPlaySpeed(tarn::wnd::kNormalPlaySpeed);
    if (played == Played::Device) {
        Inner_Msg msg = windowRequest(LogicMsgId::PausePlayback, *record);
        const bool resume = status == EnumPlayStatus::Paused || status == EnumPlayStatus::SingleFrame;
        msg.lDeviceID = resume ? 0 : 1;
        msg.lParam1 = status == EnumPlayStatus::SingleFrame ? 1 : 0;
        if (status == EnumPlayStatus::Playing)
            record->SetStatus(EnumPlayStatus::Paused);
        else if (resume)
            record->SetStatus(EnumPlayStatus::Playing);
        send(msg);
        return true;
    }
    CDecodeChannel* channel = channelOf(number);
    if (channel == nullptr) {
        tellPaused(*record, false);
        return true;
    }
    if (status == EnumPlayStatus::SingleFrame) {
        channel->StartPreview(0);
        record->SetStatus(EnumPlayStatus::Playing);
    } else {
        channel->Pause(0, status == EnumPlayStatus::Playing);
        record->SetStatus(
            status == EnumPlayStatus::Playing ? EnumPlayStatus::Paused : EnumPlayStatus::Playing);
    }
    tellPaused(*record, record->GetStatus() == EnumPlayStatus::Paused);
    return true;
}

bool CPlaybackHandle::SeekPlayback(int number, unsigned long permille)
{
    CPlayWndInfo* record = window(number);
    const Played played = playedIn(record);
    if (played == Played::None)
        return true;
    if (played == Played::Local) {
        CDecodeChannel* channel = channelOf(number);
        return channel && channel->SetPlayPos(0, static_cast<float>(permille) / 1000.0F);
    }
    Inner_Msg msg = windowRequest(LogicMsgId::SeekPlayback, *record);
    msg.lParam1 = static_cast<std::int64_t>(permille);
    // A playback by time can only seek by starting anew at the place.
    tarn::msg::putSeekRestarts(msg, record->IsTimePlay());
    send(msg);
    return true;
}

bool CPlaybackHandle::QuickPlayback(int number) { return changeSpeed(number, true); }

bool CPlaybackHandle::SlowPlayback(int number) { return changeSpeed(number, false); }

bool CPlaybackHandle::changeSpeed(int number, bool faster)
{
    CPlayWndInfo* record = window(number);
    const Played played = playedIn(record);
    CDecodeChannel* channel = channelOf(number);
    if (played == Played::None || channel == nullptr || record->GetStatus() == EnumPlayStatus::Paused
        || record->GetPlaySpeed() == (faster ? kFastest : kSlowest))
        return false;
    const int speed = faster ? record->GetPlaySpeed() * 2 : record->GetPlaySpeed() / 2;
    record->SetPlaySpeed(speed);
    if (played == Played::Device) {
        Inner_Msg msg
            = stepRequest(faster ? LogicMsgId::PlaybackFaster : LogicMsgId::PlaybackSlower, *record);
        msg.nParam1 = speed;
        send(msg);
    }
    if (faster)
        channel->Fast(0);
    else
        channel->Slow(0);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED,
        static_cast<long>(record->GetDeviceID()), record->GetChannel(), speed, nullptr, nullptr,
        played == Played::Device ? 1 : 0);
    return true;
}

bool CPlaybackHandle::PlaybackNextFrame(int number)
{
    CPlayWndInfo* record = window(number);
    const Played played = playedIn(record);
    if (played == Played::Device) {
        record->SetStatus(EnumPlayStatus::SingleFrame);
        Inner_Msg msg = stepRequest(LogicMsgId::PlaybackNextFrame, *record);
        send(msg);
    } else if (played == Played::Local) {
        CDecodeChannel* channel = channelOf(number);
        if (channel && channel->PlayOneByOne(0))
            record->SetStatus(EnumPlayStatus::Paused);
    }
    return true;
}

bool CPlaybackHandle::PlaybackPreFrame(int number)
{
    CPlayWndInfo* record = window(number);
    const Played played = playedIn(record);
    if (played == Played::Device) {
        record->SetStatus(EnumPlayStatus::SingleFrame);
        Inner_Msg msg = stepRequest(LogicMsgId::PlaybackPrevFrame, *record);
        send(msg);
    } else if (played == Played::Local) {
        CDecodeChannel* channel = channelOf(number);
        if (channel && channel->PlayOneByOneBack(0))
            record->SetStatus(EnumPlayStatus::Paused);
    }
    return true;
}

int CPlaybackHandle::OpenAudio(int number)
{
    CPlayWndInfo* record = window(number);
    if (record == nullptr || record->GetStatus() != EnumPlayStatus::Playing)
        return 0;
    if (record->GetPlayType() != EnumPlayType::LocalFile) {
        Inner_Msg msg = windowNotify(LogicMsgId::PlaybackSoundOn, *record);
        msg.nParam2 = static_cast<int>(record->GetPlayType());
        send(msg);
        return 1;
    }
    CDecodeChannel* channel = channelOf(number);
    return channel && channel->PlaySound(static_cast<int>(record->GetPlayHandle())) ? 1 : 0;
}

int CPlaybackHandle::CloseAudio(int number)
{
    CPlayWndInfo* record = window(number);
    if (record == nullptr || record->GetStatus() != EnumPlayStatus::Playing)
        return 0;
    if (record->GetPlayType() != EnumPlayType::LocalFile) {
        Inner_Msg msg = windowNotify(LogicMsgId::PlaybackSoundOff, *record);
        send(msg);
        return 1;
    }
    CDecodeChannel* channel = channelOf(number);
    return channel && channel->StopSound(static_cast<int>(record->GetPlayHandle())) ? 1 : 0;
}

bool CPlaybackHandle::DisplayRegion(int number, QPoint from, QPoint to, int a, int b, bool enable)
{
    CPlayWndInfo* record = window(number);
    if (record == nullptr)
        return false;
    if (record->GetPlayType() != EnumPlayType::LocalFile) {
        Inner_Msg msg = windowNotify(LogicMsgId::PlaybackZoom, *record);
        msg.nParam2 = a;
        msg.nParam3 = b;
        msg.nParam4 = enable ? 1 : 0;
        msg.pBuf1 = record->GetHWND();
        tarn::msg::putCorners(msg, from, to);
        send(msg);
        return true;
    }
    CDecodeChannel* channel = channelOf(number);
    if (channel == nullptr)
        return false;
    channel->RegionEnlarge(
        record->GetHWND(), from, to, a, b, enable, static_cast<long>(record->GetPlayHandle()));
    return true;
}

bool CPlaybackHandle::GetVideoSize(int number, int* width, int* height)
{
    CPlayWndInfo* record = window(number);
    CDecodeChannel* channel = channelOf(number);
    if (record == nullptr || channel == nullptr || record->GetStatus() == EnumPlayStatus::Idle
        || record->GetStatus() == EnumPlayStatus::Stopped)
        return false;
    // Until the first picture is decoded no size is known and none is written.
    return channel->GetVideoSize(0, width, height);
}

int CPlaybackHandle::GetPlaybackStatus(int number, int* playType)
{
    CPlayWndInfo* record = window(number);
    if (record == nullptr)
        return 0;
    if (playType)
        *playType = static_cast<int>(record->GetPlayType());
    return static_cast<int>(record->GetStatus());
}
