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

    // Notifications 27, 28, 29 and 37 become (TARN_MSG_DEVICE,
    // TARN_DEVICE_REBOOTED, _CLOCK_SET, _UPGRADED, _LOG_CLEARED) with p3 the
    // result; any other id is ignored. 0.
    int OnLogicMsgNotify(Inner_Msg& msg);

private:
    CDevCtrlHandle() = default;
    ~CDevCtrlHandle() override = default;
    template <typename T> friend class tarn::SingletonSlot;
};
