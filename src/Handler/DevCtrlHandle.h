#pragma once

#include "Global/InnerMsg.h"
#include "Global/Singleton.h"

#include <QObject>

// The request side of device control for calls that name a device: talk,
// reboot, clock, log clearing and pan-tilt-zoom of a channel. Each call
// queues one request and returns at once; nothing is checked here, the
// receiving module answers for an unknown device. Without a running library
// nothing is sent. The answers come back as notifications that become host
// messages (OnLogicMsgNotify, on the application thread).
class CDevCtrlHandle : public QObject {
    Q_OBJECT

public:
    static CDevCtrlHandle* Instance();
    static void Uninstance();

    // The talk start request: format A-law, and the channel (-1 the device
    // itself, 0 and up a recorder's camera, -2 every camera of a recorder).
    // Every sender of a talk start builds it here.
    static Inner_Msg talkStartRequest(long device, int channel);

    void StartTalk(long device, int channel);
    // `channel` comes back in the talk-stopped host message.
    void StopTalk(long device, int channel);
    void Reboot(long device);
    void SynTime(long device);
    void ClearLog(long device);
    // Command 28 and 29 (tour start and stop) with `value`; 19 goes to
    // preset `value`; any other command moves at speed `value`, and stops
    // the movement when `stop` is not 0.
    void SendPTZCtrl(long device, int channel, int command, int value, int stop);

    // Notifications 27, 28, 29 and 37 go to the member of their own below;
    // any other id is ignored. 0.
    int OnLogicMsgNotify(Inner_Msg& msg);
    // Each sends its host message (TARN_MSG_DEVICE, code) with p1 the
    // device, p2 0 and p3 the result: the reboot (27, TARN_DEVICE_REBOOTED),
    // the clock (28, _CLOCK_SET), the upgrade (29, _UPGRADED) and the log
    // clearing (37, _LOG_CLEARED). Talk answers do not come here: the talk
    // start's acknowledgement goes to the live view, the device-control
    // module reports both talk outcomes itself, and the pump drops the
    // acknowledgements of the other requests sent from here.
    void onNotifyReboot(Inner_Msg& msg);
    void onNotifySynTime(Inner_Msg& msg);
    void onNotifyUpgrade(Inner_Msg& msg);
    void onNotifyClearDevLog(Inner_Msg& msg);

private:
    CDevCtrlHandle() = default;
    ~CDevCtrlHandle() override = default;
    template <typename T> friend class tarn::SingletonSlot;
};
