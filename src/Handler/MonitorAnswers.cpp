// The answers of live view on the pump's thread: acknowledgements of the
// handler's requests and the modules' notifications, turned into window
// record changes, follow-up messages and host messages.

#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Handler/MonitorHandle.h"
#include "Logic/MonitorMdl.h"

#include <QDateTime>

namespace {

void host(tagTarn_MsgType type, int code, long p1, int p2, int p3, unsigned long n = 0)
{
    CGlobalAppData::Instance()->sendAppMessage(type, code, p1, p2, p3, nullptr, nullptr, n);
}

// Whether the camera's channel of that window class is closed: no state
// stored, or state 0. While another window of the camera keeps it open, a
// close tells the host nothing.
bool channelClosed(long device, int channel, int windowClass)
{
    __CHANEL_STATUS status{};
    return !CDataCenter::Instance()->GetChnStatus(
               CMonitorMdl::SessionKey(device, channel, windowClass), status)
        || status.nState == 0;
}

bool showsCamera(const CPlayWndInfo& window, long device, int channel)
{
    return window.GetDeviceID() == static_cast<unsigned long>(device) && window.GetChannel() == channel;
}

// A window's view of the camera closed: (2, 1) below the first window of class 1, then (3, 1).
void tellWindowClosed(long device, int channel, int window)
{
    if (window < tarn::wnd::kLiveClass1First)
        host(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED, device, channel, window);
    host(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, channel, window);
}

} // namespace

int CMonitorHandle::OnLogicMsgAck(Inner_Msg& request, Inner_Msg& ack)
{
    switch (request.nMsgID) {
    case LogicMsgId::CloseVideoByWnd:
        OnCloseByWndAck(request);
        break;
    case LogicMsgId::CloseVideoByCamera:
        OnCloseByCameraAck(request);
        break;
    case LogicMsgId::CloseVideoByDevice:
        if (ack.nResult == 0 && request.nParam1 != 0)
            LogoutDevice(static_cast<long>(request.lDeviceID), 0);
        break;
    case LogicMsgId::CapturePicture:
        // Only a taken snapshot whose file the library named is reported,
        // under the name the answer gives: the one really written.
        if (ack.nResult == 0 && request.nParam4 == 0) {
            CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT,
                static_cast<long>(request.lDeviceID), request.nParam1, request.nParam2, ack.szData, nullptr,
                static_cast<unsigned long>(request.lParam1));
        }
        break;
    default:
        if (request.nMsgID == LogicMsgId::EncodeCheck) {
            OnGetEncodeConfigure(request);
        } else if (request.nMsgID == LogicMsgId::StartDevTalk && ack.nResult != 0)
            CGlobalAppData::Instance()->m_talkDeviceId = 0;
        break;
    }
    return 0;
}

void CMonitorHandle::OnGetEncodeConfigure(Inner_Msg& msg)
{
    Inner_Msg kept;
    if (PopOriginalMsg(tarn::msg::stashKeyOf(msg), kept) == 0)
        OpenVideo(static_cast<long>(kept.lDeviceID), kept.nParam1, kept.nParam2,
            static_cast<int>(kept.lParam2), kept.nParam3, false, false, true, 0);
}

void CMonitorHandle::OnCloseByWndAck(const Inner_Msg& request)
{
    const auto device = static_cast<long>(request.lDeviceID);
    const int channel = request.nParam1;
    const int window = request.nParam2;
    if (!channelClosed(device, channel, tarn::wnd::windowClass(window)))
        return;
    // A window reopened since the close has another play handle and stays.
    if (CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window); info
        && showsCamera(*info, device, channel)
        && info->GetPlayHandle() == static_cast<unsigned long>(request.lParam2))
        info->Reset();
    tellWindowClosed(device, channel, window);
}

void CMonitorHandle::OnAlarmStreamClosed(const Inner_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    const int channel = msg.nParam1;
    const int window = msg.nParam3;
    if (channelClosed(device, channel, tarn::wnd::windowClass(window)))
        tellWindowClosed(device, channel, window);
}

void CMonitorHandle::OnCloseByCameraAck(const Inner_Msg& request)
{
    const auto device = static_cast<long>(request.lDeviceID);
    const int channel = request.nParam1;
    if (CDataCenter::Instance()->GetDevcInfo(device) == nullptr || !channelClosed(device, channel, 0))
        return;
    const auto closeIn = [&](CPlayWndInfo* info, int index) {
        if (info == nullptr || !showsCamera(*info, device, channel))
            return;
        if (info->GetWndNo() < tarn::wnd::kLiveClass1First) {
            host(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, channel, index);
            host(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED, device, channel, index);
        }
        info->Reset();
    };
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (int number = 0; number < tarn::wnd::kLiveCount; ++number)
        closeIn(app.GetPlayWndInfo(number), number);
    for (int number = 0; number < tarn::wnd::kAlarmWindowCount; ++number)
        closeIn(app.GetPlayAlarmWndInfo(number), number);
}

int CMonitorHandle::OnLogicMsgNotify(Inner_Msg& msg)
{
    switch (msg.nMsgID) {
    case LogicMsgId::DeviceStateChanged:
        OnNotifyDevStatus(msg);
        return 0;
    case LogicMsgId::OpenVideoResult:
        OnOpenVideoResult(msg);
        return 0;
    case LogicMsgId::AlarmLinked:
        return OnAlarmLinkVideo(msg);
    case LogicMsgId::AlarmStreamClosed:
        OnAlarmStreamClosed(msg);
        return 0;
    default:
        return 0;
    }
}

void CMonitorHandle::OnNotifyDevStatus(Inner_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    CDataCenter& data = *CDataCenter::Instance();
    const DEV_STATUS status = data.GetDevStatus(device);
    if (status == DEV_STATUS_ONLINE)
        return;
    if (status == DEV_STATUS_LOGGED_OUT) {
        host(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST, device, 0, 0);
        return;
    }
    if (data.GetDevcInfo(device) == nullptr || msg.lParam1 == 0)
        return;
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (int number = 0; number < tarn::wnd::kLiveCount; ++number) {
        CPlayWndInfo* info = app.GetPlayWndInfo(number);
        if (info == nullptr || info->GetSubType() != kReconnectOnLinkLoss
            || info->GetDeviceID() != static_cast<unsigned long>(device))
            continue;
        info->SetReconnect(true);
        tarn::addErrorLogLine(
            QStringLiteral("MonitorHandle emit sigDisconnectByDevice %1")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd hh:mm:ss"))));
        host(TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST, device, info->GetChannel(), number,
            static_cast<unsigned long>(info->GetRealType()));
        host(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, info->GetChannel(), number);
    }
    host(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST, device, 0, 0);
    // The lost login is released, which queues the device for a new login.
    LogoutDevice(device, static_cast<long>(msg.lParam1));
    NotifyDevBroken(device);
}

void CMonitorHandle::OnOpenVideoResult(Inner_Msg& msg)
{
    const int result = msg.nParam1;
    const int window = msg.nParam3;
    const int channel = msg.nParam4;
    const auto device = static_cast<long>(msg.lParam3);
    const bool alarmWindow = msg.lDeviceID != 0;
    CGlobalAppData& app = *CGlobalAppData::Instance();
    CPlayWndInfo* info = alarmWindow ? app.GetPlayAlarmWndInfo(window) : app.GetPlayWndInfo(window);
    qCDebug(lcApi).noquote() << QStringLiteral("OnOpenVideoResult %1:%2").arg(window).arg(result);
    if (info == nullptr)
        return;
    if (result == 0) {
        info->SetReconnect(false);
        info->SetStatus(EnumPlayStatus::Playing);
        info->SetPlayType(EnumPlayType::Live);
        info->SetDeviceID(static_cast<unsigned long>(device));
        info->SetChannel(channel);
        if (alarmWindow)
            info->SetTimeOpen(static_cast<unsigned long>(QDateTime::currentSecsSinceEpoch()));
    } else if (showsCamera(*info, device, channel))
        info->Reset();
    const auto n = static_cast<unsigned long>(static_cast<long>(result));
    if (window < tarn::wnd::kLiveClass1First && info->GetWndNo() < tarn::wnd::kLiveClass1First)
        host(TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT, device, channel, msg.nParam2, n);
    if (result < 0)
        host(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, channel, window, n);
    else
        host(TARN_MSG_WINDOW, TARN_WINDOW_OPENED, static_cast<long>(info->GetDeviceID()), info->GetChannel(),
            info->GetWndNo(), n);
}

int CMonitorHandle::OnAlarmLinkVideo(Inner_Msg& msg)
{
    Alarm_Link_Info info;
    return CGlobalAppData::Instance()->PopAlarmLinkInfo(static_cast<uint32_t>(msg.nParam1), info) == 0 ? 0
                                                                                                       : -1;
}
