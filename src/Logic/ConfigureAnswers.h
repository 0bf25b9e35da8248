#pragma once

// How the configuration module's device-information parts answer: a
// notification to the application, or the acknowledgement of a request
// now, both through the module's parent.

#include "Logic/ProcessBase.h"

namespace tarn::configure {

// A zeroed notification of the configuration module to the application.
inline Logic_Msg toApplication(LogicMsgId id, long deviceId)
{
    Logic_Msg msg
        = makeLogicMsg(id, LogicMsgKind::Notification, LogicModuleId::Configure, LogicModuleId::Application);
    msg.lDeviceID = deviceId;
    return msg;
}

inline void send(CProcessBase& module, Logic_Msg msg) { module.SendMsg(msg, nullptr); }

// Acknowledges `request` with `result` now (also with 0, which a request
// handler's own result cannot carry).
inline void acknowledge(CProcessBase& module, const Logic_Msg& request, int result)
{
    Logic_Msg ack;
    CProcessBase::CreateMsgAck(request, ack, result);
    module.SendMsg(ack, nullptr);
}

} // namespace tarn::configure
