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

Inner_Msg request(uint32_t id, long device)
{
    Inner_Msg msg = makeInnerMsg(static_cast<LogicMsgId>(id), LogicMsgKind::Request);
    msg.lDeviceID = device;
    return msg;
}

Inner_Msg request(DevControlMsgId id, long device) { return request(static_cast<uint32_t>(id), device); }
Inner_Msg request(PtzRequestId id, long device) { return request(static_cast<uint32_t>(id), device); }

void send(Inner_Msg msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

struct NotifyRow {
    DevControlMsgId id;
    Tarn_DeviceMsgCode code;
};

constexpr NotifyRow kNotifyRows[] = {
    {DevControlMsgId::RebootDone, TARN_DEVICE_REBOOTED},
    {DevControlMsgId::ClockSet, TARN_DEVICE_CLOCK_SET},
    {DevControlMsgId::UpgradeDone, TARN_DEVICE_UPGRADED},
    {DevControlMsgId::LogCleared, TARN_DEVICE_LOG_CLEARED},
};

} // namespace

CDevCtrlHandle* CDevCtrlHandle::Instance()
{
    return g_handle.get([] { return new CDevCtrlHandle; });
}

void CDevCtrlHandle::Uninstance() { g_handle.reset(); }

Inner_Msg CDevCtrlHandle::talkStartRequest(long device, int channel)
{
    Inner_Msg msg = request(DevControlMsgId::StartTalk, device);
    msg.nParam1 = kTalkFormatAlaw;
    msg.nParam2 = channel;
    return msg;
}

void CDevCtrlHandle::StartTalk(long device, int channel) { send(talkStartRequest(device, channel)); }

void CDevCtrlHandle::StopTalk(long device, int channel)
{
    Inner_Msg msg = request(DevControlMsgId::StopTalk, device);
    msg.nParam1 = channel;
    send(msg);
}

void CDevCtrlHandle::Reboot(long device) { send(request(DevControlMsgId::RebootDevice, device)); }

void CDevCtrlHandle::SynTime(long device) { send(request(DevControlMsgId::SynDeviceTime, device)); }

void CDevCtrlHandle::ClearLog(long device) { send(request(DevControlMsgId::ClearDevLog, device)); }

void CDevCtrlHandle::SendPTZCtrl(long device, int channel, int command, int value, int stop)
{
    Inner_Msg msg;
    if (command == kPtzTourStart || command == kPtzTourStop) {
        msg = request(PtzRequestId::Function, device);
        msg.nParam3 = value;
    } else if (command == kPtzGotoPreset) {
        msg = request(PtzRequestId::GotoPreset, device);
        msg.lParam1 = value;
    } else {
        msg = request(PtzRequestId::Direction, device);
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
        if (static_cast<uint32_t>(row.id) == msgIdValue(msg.nMsgID))
            CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, row.code,
                static_cast<long>(msg.lDeviceID), 0, msg.nResult, nullptr, nullptr, 0);
    }
    return 0;
}
