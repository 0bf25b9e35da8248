#include "Handler/MonitorHandle.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "Handler/RecordRequests.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kWindowLookups = 5;
constexpr auto kWindowLookPause = 5ms;
constexpr uint32_t kNoKeptMessage = 0xFFFFFFFF;
constexpr long kLogoutByUser = -1;
constexpr int kTalkWithDevice = 0; // the channel of a talk with the device itself

tarn::SingletonSlot<CMonitorHandle> g_monitorHandle;

// The live window, looked up again while the host may still be creating it.
CPlayWndInfo* awaitWindow(int window)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (int look = 1;; ++look) {
        if (CPlayWndInfo* info = app.GetPlayWndInfo(window))
            return info;
        if (look == kWindowLookups)
            return nullptr;
        std::this_thread::sleep_for(kWindowLookPause);
    }
}

bool showsLive(const CPlayWndInfo& window) { return window.GetPlayType() == EnumPlayType::Live; }

bool shows(const CPlayWndInfo& window, long device, int channel)
{
    return window.GetDeviceID() == static_cast<unsigned long>(device) && window.GetChannel() == channel;
}

// Every live window 0 to 255, then every alarm window.
template <typename Visit> void forEachLiveAndAlarmWindow(Visit&& visit)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (int number = 0; number < tarn::wnd::kLiveCount; ++number) {
        if (CPlayWndInfo* info = app.GetPlayWndInfo(number))
            visit(*info);
    }
    for (int number = 0; number < tarn::wnd::kAlarmWindowCount; ++number) {
        if (CPlayWndInfo* info = app.GetPlayAlarmWndInfo(number))
            visit(*info);
    }
}

} // namespace

CMonitorHandle* CMonitorHandle::Instance()
{
    return g_monitorHandle.get([] { return new CMonitorHandle; });
}

void CMonitorHandle::UnInstance() { g_monitorHandle.reset(); }

void CMonitorHandle::send(Inner_Msg& msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

void CMonitorHandle::sendAboutDevice(LogicMsgId id, LogicMsgKind kind, long device)
{
    Inner_Msg msg = makeInnerMsg(id, kind);
    msg.lDeviceID = device;
    send(msg);
}

Inner_Msg CMonitorHandle::aboutWindow(LogicMsgId id, LogicMsgKind kind, const CPlayWndInfo& window)
{
    Inner_Msg msg = makeInnerMsg(id, kind);
    msg.nParam1 = window.GetChannel();
    msg.lDeviceID = static_cast<int64_t>(window.GetDeviceID());
    return msg;
}

CPlayWndInfo* CMonitorHandle::playingWindow(int window)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    return info != nullptr && info->GetStatus() == EnumPlayStatus::Playing ? info : nullptr;
}

// ----- logins -----

void CMonitorHandle::LoginDevice(long device)
{
    sendAboutDevice(LogicMsgId::LoginDevice, LogicMsgKind::Request, device);
}

void CMonitorHandle::ReconnectDevice(long device)
{
    sendAboutDevice(LogicMsgId::ReconnectDevice, LogicMsgKind::Request, device);
}

void CMonitorHandle::LogoutDevice(long device)
{
    if (const std::optional<Tarn_DeviceInfo> info = CDataCenter::Instance()->DevcInfoCopy(device);
        info && info->LoginID >= 1)
        CloseDevVideo(device, true);
    sendAboutDevice(LogicMsgId::StopDevTalk, LogicMsgKind::Request, device);
    CGlobalAppData::Instance()->m_talkDeviceId = 0;
}

void CMonitorHandle::StartDevTalk(long device, int talk)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::StartDevTalk, device);
    msg.nParam1 = talk;
    msg.nParam2 = kTalkWithDevice;
    send(msg);
    CGlobalAppData::Instance()->m_talkDeviceId = device;
}

void CMonitorHandle::StopDevTalk(long device)
{
    sendAboutDevice(LogicMsgId::StopDevTalk, LogicMsgKind::Request, device);
    CGlobalAppData::Instance()->m_talkDeviceId = 0;
}

void CMonitorHandle::SwitchLocalRecord(int window)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr || !showsLive(*info))
        return;
    const auto device = static_cast<long>(info->GetDeviceID());
    if (CDataCenter::Instance()->GetLocalRecord(tarn::record::manualRecordKey(device, info->GetChannel())))
        tarn::record::stopManualRecord(*info);
    else
        tarn::record::startManualRecord(*info, nullptr);
}

void CMonitorHandle::ManualLogoutDevice(long device)
{
    LogoutDevice(device);
    LogoutDevice(device, kLogoutByUser);
}

void CMonitorHandle::LogoutDevice(long device, long value)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::LogoutDevice, LogicMsgKind::Notification);
    msg.lDeviceID = device;
    msg.lParam1 = value;
    send(msg);
}

void CMonitorHandle::LogoutDeviceByLoginHandle(long device, long handle, int deviceType, int vendor)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::LogoutByLoginHandle, LogicMsgKind::Notification);
    msg.lDeviceID = device;
    msg.lParam1 = handle;
    msg.nParam1 = deviceType;
    msg.nParam2 = vendor;
    send(msg);
}

void CMonitorHandle::NotifyDevBroken(long device)
{
    sendAboutDevice(LogicMsgId::DeviceLinkBroken, LogicMsgKind::Notification, device);
}

// ----- live video -----

void CMonitorHandle::OpenVideo(long device, int channel, int window, int stream, int subType, bool /*unused*/,
    bool playTimer, bool replace, int userSource)
{
    CPlayWndInfo* info = awaitWindow(window);
    if (info == nullptr)
        return;
    if (showsLive(*info) && replace)
        CloseVideobyWnd(window, false, userSource);
    Inner_Msg msg = makeInnerMsg(LogicMsgId::OpenVideo, LogicMsgKind::Notification);
    msg.nParam1 = channel;
    msg.nParam2 = stream;
    msg.nParam3 = subType;
    msg.nParam4 = playTimer ? 1 : 0;
    msg.pBuf1 = info->GetHWND();
    msg.lDeviceID = device;
    msg.lParam2 = window;
    info->SetDeviceID(static_cast<unsigned long>(device));
    info->SetChannel(channel);
    info->SetRealType(stream);
    info->SetStatus(EnumPlayStatus::Playing);
    info->SetPlayType(EnumPlayType::Live);
    info->SetSubType(subType);
    // Each open gets a play handle of its own, so that the late answer to
    // the close of an earlier view of this window can tell it is not meant.
    info->SetPlayHandle(CGlobalAppData::Instance()->NewRequestNumber());
    send(msg);
}

bool CMonitorHandle::CloseVideobyWnd(int window, bool keep, int userSource)
{
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    if (info == nullptr || !showsLive(*info))
        return false;
    qCDebug(lcApi) << "CloseVideobyWnd nUserSource " << userSource << "<<<<<<<<<<<<<<<<<<<<<<<<,";
    Inner_Msg msg = aboutWindow(LogicMsgId::CloseVideoByWnd, LogicMsgKind::Request, *info);
    msg.nParam2 = window;
    msg.nParam3 = info->IsRecord() ? 1 : 0;
    msg.pBuf1 = info->GetHWND();
    msg.lParam1 = userSource;
    msg.lParam2 = static_cast<int64_t>(info->GetPlayHandle());
    msg.lParam3 = keep ? 1 : 0;
    send(msg);
    info->Reset();
    return true;
}

void CMonitorHandle::CloseVideo(long device, int channel)
{
    const CPlayWndInfo* last = nullptr;
    forEachLiveAndAlarmWindow([&](const CPlayWndInfo& info) {
        if (shows(info, device, channel))
            last = &info;
    });
    if (last == nullptr)
        return;
    Inner_Msg msg = makeInnerMsg(LogicMsgId::CloseVideoByCamera, LogicMsgKind::Request);
    msg.nParam1 = channel;
    msg.lDeviceID = device;
    msg.lParam2 = static_cast<int64_t>(last->GetPlayHandle());
    send(msg);
}

void CMonitorHandle::CloseAllVideo()
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (int number = 0; number < tarn::wnd::kLiveCount; ++number) {
        CPlayWndInfo* info = app.GetPlayWndInfo(number);
        if (info == nullptr || !showsLive(*info))
            continue;
        Inner_Msg msg = aboutWindow(LogicMsgId::CloseVideoByWnd, LogicMsgKind::Request, *info);
        msg.nParam2 = number;
        msg.pBuf1 = info->GetHWND();
        msg.lParam2 = static_cast<int64_t>(info->GetPlayHandle());
        send(msg);
        info->Reset();
    }
}

void CMonitorHandle::CloseDevVideo(long device, bool logout)
{
    forEachLiveAndAlarmWindow([&](CPlayWndInfo& info) {
        if (info.GetDeviceID() == static_cast<unsigned long>(device))
            info.Reset();
    });
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::CloseVideoByDevice, device);
    msg.nParam1 = logout ? 1 : 0;
    send(msg);
}

// ----- kept messages -----

uint32_t CMonitorHandle::PushOriginalMsg(const Inner_Msg& msg) { return m_kept.keepNew(msg); }

uint32_t CMonitorHandle::PopOriginalMsg(uint32_t key, Inner_Msg& out)
{
    return m_kept.take(key, out) == 0 ? 0 : kNoKeptMessage;
}
