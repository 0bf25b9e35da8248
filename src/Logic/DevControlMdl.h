#pragma once

#include "Logic/ProcessBase.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CDevControlSession;

// Module 2: device control. Its thread runs talk start and stop, reboot,
// clock setting and log clearing, one session per device (kept for the life
// of the module), and reports talk to the host directly:
//   (TARN_MSG_DEVICE, TARN_DEVICE_TALK_STARTED) p1 device, p2 channel, p3 0 or -3
//   (TARN_MSG_DEVICE, TARN_DEVICE_TALK_STOPPED) p1 device, p2 nParam1, p3 1 or 0
// and the device operations as notifications 27, 28 and 37 to the application.
//
// Locks: the session map's mutex is held only for lookups and insertions,
// never while a session works.
class CDevControlMdl : public CProcessBase {
public:
    explicit CDevControlMdl(CProcessBase* parent);
    // Deletes every session, which stops a running talk. The thread has been
    // joined by the owner before.
    ~CDevControlMdl() override;

    // The session of a device, made on first use and filed under the
    // device id in decimal.
    CDevControlSession* DeclareSession(long deviceId);
    CDevControlSession* FindSession(long deviceId);

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;

    // Sends notification 27, 28, 29 or 37 with the result; 1.
    int NotifyResult(LogicMsgId id, long deviceId, int result);

private:
    int handleStartTalk(Logic_Msg& msg);
    int handleStopTalk(Logic_Msg& msg);
    int handleDeviceOperation(Logic_Msg& msg, bool (CDevControlSession::*operation)(), LogicMsgId done);
    void acknowledge(const Logic_Msg& request, int result);

    std::mutex m_sessionsMutex;
    std::map<std::string, std::unique_ptr<CDevControlSession>> m_sessions;
};
