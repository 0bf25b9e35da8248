// Snapshots and the commands on a playing live window: sound, colour,
// volume, zoom, rendering and fluency.

#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Handler/MonitorHandle.h"
#include "Handler/SnapshotPath.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"
#include "storage/TextFields.h"

#include <cstring>

namespace {

constexpr long kNeutralColour = 64;

} // namespace

bool CMonitorHandle::capture(Inner_Msg& msg, const char* path)
{
    const QByteArray file
        = path != nullptr && *path != '\0' ? QByteArray(path) : tarn::snapshot::timedSnapshotPath();
    // A cut path would name another file.
    if (!tarn::storage::setField(msg.szData, file))
        return false;
    send(msg);
    return true;
}

bool CMonitorHandle::CaptureByWnd(int window, const char* path)
{
    CPlayWndInfo* info = playingWindow(window);
    if (info == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(LogicMsgId::CapturePicture, LogicMsgKind::Request, *info);
    msg.nParam2 = window;
    msg.nParam3 = info->GetSubType();
    msg.nParam4 = path != nullptr && *path != '\0' ? 1 : 0;
    return capture(msg, path);
}

bool CMonitorHandle::CaptureByChannel(long device, int channel, const char* path, int userValue)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::CapturePicture, LogicMsgKind::Request);
    msg.nParam1 = channel;
    msg.nParam2 = -1;
    msg.lDeviceID = device;
    msg.lParam1 = userValue;
    return capture(msg, path);
}

bool CMonitorHandle::switchAudio(int window, LogicMsgId id)
{
    CPlayWndInfo* info = playingWindow(window);
    if (info == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(id, LogicMsgKind::Notification, *info);
    send(msg);
    return true;
}

bool CMonitorHandle::OpenAudio(int window) { return switchAudio(window, LogicMsgId::OpenSound); }

bool CMonitorHandle::CloseAudio(int window) { return switchAudio(window, LogicMsgId::CloseSound); }

bool CMonitorHandle::SetColor(int window, int brightness, int contrast, int saturation, int hue)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr || info->GetStatus() == EnumPlayStatus::Idle)
        return false;
    Inner_Msg msg = aboutWindow(LogicMsgId::SetColour, LogicMsgKind::Notification, *info);
    tarn::msg::putColour(msg, {brightness, contrast, saturation, hue});
    send(msg);
    return true;
}

int CMonitorHandle::getColor(int window, int& brightness, int& contrast, int& saturation, int& hue)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr)
        return 1;
    if (info->GetStatus() == EnumPlayStatus::Idle)
        return 0;
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info->GetWndNo());
    if (channel == nullptr)
        return 1;
    long values[4] = {kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour};
    channel->GetColor(info->GetWndNo(), values[0], values[1], values[2], values[3]);
    brightness = static_cast<int>(values[0]);
    contrast = static_cast<int>(values[1]);
    saturation = static_cast<int>(values[2]);
    hue = static_cast<int>(values[3]);
    return 1;
}

bool CMonitorHandle::SetVoice(CPlayWndInfo* window, int volume)
{
    if (window == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(LogicMsgId::SetVolume, LogicMsgKind::Notification, *window);
    msg.nParam2 = volume;
    send(msg);
    return true;
}

bool CMonitorHandle::GetVoice(CPlayWndInfo* window)
{
    if (window == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(LogicMsgId::QueryVolume, LogicMsgKind::Notification, *window);
    send(msg);
    return true;
}

bool CMonitorHandle::DisplayRegion(int window, QPoint from, QPoint to, int width, int height, bool on)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(LogicMsgId::RegionEnlarge, LogicMsgKind::Notification, *info);
    msg.pBuf1 = info->GetHWND();
    msg.nParam2 = width;
    msg.nParam3 = height;
    msg.nParam4 = on ? 1 : 0;
    tarn::msg::putCorners(msg, from, to);
    send(msg);
    return true;
}

bool CMonitorHandle::GetVideoSize(int window, int* width, int* height)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr || info->GetStatus() == EnumPlayStatus::Idle
        || info->GetStatus() == EnumPlayStatus::Stopped)
        return false;
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info->GetWndNo());
    return channel != nullptr && channel->GetVideoSize(0, width, height);
}

bool CMonitorHandle::SetRenderStatus(int window, int endWindow, bool on)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::RenderStatus, LogicMsgKind::Notification);
    msg.nParam1 = window;
    msg.nParam2 = endWindow;
    msg.nParam3 = on ? 1 : 0;
    send(msg);
    return true;
}

int CMonitorHandle::SetFluencyLevel(int level)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::FluencyLevel, LogicMsgKind::Notification);
    msg.nParam1 = level;
    send(msg);
    return 1;
}

int CMonitorHandle::IsSupportOpenGL()
{
    CPlayWndInfo* first = CGlobalAppData::Instance()->GetPlayWndInfo(0);
    if (first == nullptr)
        return 0;
    Inner_Msg msg = makeInnerMsg(LogicMsgId::SupportOpenGL, LogicMsgKind::Notification);
    msg.pBuf1 = first->GetHWND();
    send(msg);
    return 1;
}
