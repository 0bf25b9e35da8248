#include "Handler/DevCtrlHandle.h"

#include "Global/AppThread.h"
#include "Global/GlobalAppData.h"
#include "Logic/DevControlMdl.h"
#include "api/TarnMessages.h"

namespace {

tarn::SingletonSlot<CDevCtrlHandle> g_handle;

constexpr int kTalkFormatAlaw = 2;
constexpr int kPtzGotoPreset = 19;
constexpr int kPtzTourStart = 28;
constexpr int kPtzTourStop = 29;

void send(Inner_Msg msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

// The device-control module's outcome of `msg` as the host message `code`:
// the device, 0 and the result.
void notifyHost(Tarn_DeviceMsgCode code, const Inner_Msg& msg)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, code, static_cast<long>(msg.lDeviceID), 0, msg.nResult, nullptr, nullptr, 0);
}

struct NotifyRow {
    LogicMsgId id;
    void (CDevCtrlHandle::*handle)(Inner_Msg&);
};

constexpr NotifyRow kNotifyRows[] = {
    {LogicMsgId::RebootDone, &CDevCtrlHandle::onNotifyReboot},
    {LogicMsgId::ClockSet, &CDevCtrlHandle::onNotifySynTime},
    {LogicMsgId::UpgradeDone, &CDevCtrlHandle::onNotifyUpgrade},
    {LogicMsgId::LogCleared, &CDevCtrlHandle::onNotifyClearDevLog},
};

} // namespace

CDevCtrlHandle* CDevCtrlHandle::Instance()
{
    return g_handle.get([] { return new CDevCtrlHandle; });
}

void CDevCtrlHandle::Uninstance() { g_handle.reset(); }

Inner_Msg CDevCtrlHandle::talkStartRequest(long device, int channel)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::StartDevTalk, device);
    msg.nParam1 = kTalkFormatAlaw;
    msg.nParam2 = channel;
    return msg;
}

void CDevCtrlHandle::StartTalk(long device, int channel) { send(talkStartRequest(device, channel)); }

void CDevCtrlHandle::StopTalk(long device, int channel)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::StopDevTalk, device);
    msg.nParam1 = channel;
    send(msg);
}

void CDevCtrlHandle::Reboot(long device) { send(makeDeviceRequest(LogicMsgId::RebootDevice, device)); }

void CDevCtrlHandle::SynTime(long device) { send(makeDeviceRequest(LogicMsgId::SynDeviceTime, device)); }

void CDevCtrlHandle::ClearLog(long device) { send(makeDeviceRequest(LogicMsgId::ClearDevLog, device)); }

void CDevCtrlHandle::SendPTZCtrl(long device, int channel, int command, int value, int stop)
{
    Inner_Msg msg;
    if (command == kPtzTourStart || command == kPtzTourStop) {
        msg = makeDeviceRequest(LogicMsgId::PtzTour, device);
        msg.nParam3 = value;
    } else if (command == kPtzGotoPreset) {
        msg = makeDeviceRequest(LogicMsgId::PtzGoToPreset, device);
        msg.lParam1 = value;
    } else {
        msg = makeDeviceRequest(LogicMsgId::PtzDirection, device);
        msg.nParam3 = value;
        msg.lParam2 = stop;
    }
    msg.nParam1 = channel;
    msg.nParam2 = command;
    send(msg);
}

int CDevCtrlHandle::OnLogicMsgNotify(Inner_Msg& msg)
{
    for (const NotifyRow& row : kNotifyRows) {
        if (row.id == msg.nMsgID)
            (this->*row.handle)(msg);
    }
    return 0;
}

void CDevCtrlHandle::onNotifyReboot(Inner_Msg& msg) { notifyHost(TARN_DEVICE_REBOOTED, msg); }

void CDevCtrlHandle::onNotifySynTime(Inner_Msg& msg) { notifyHost(TARN_DEVICE_CLOCK_SET, msg); }

void CDevCtrlHandle::onNotifyUpgrade(Inner_Msg& msg) { notifyHost(TARN_DEVICE_UPGRADED, msg); }

void CDevCtrlHandle::onNotifyClearDevLog(Inner_Msg& msg) { notifyHost(TARN_DEVICE_LOG_CLEARED, msg); }
