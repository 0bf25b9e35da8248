#include "Logic/DevControlMdl.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "api/TarnErrors.h"
#include "api/TarnMessages.h"
#include "connection/DevControlSession.h"

namespace {

constexpr int kTalkStarted = 0;

struct DeviceOperation {
    LogicMsgId request;
    bool (CDevControlSession::*operation)();
    LogicMsgId done;
};

// The device operations: one handler, each with its session call and the
// notification that reports it.
constexpr DeviceOperation kDeviceOperations[] = {
    {LogicMsgId::RebootDevice, &CDevControlSession::RebootDevice, LogicMsgId::RebootDone},
    {LogicMsgId::SynDeviceTime, &CDevControlSession::SynDeviceTime, LogicMsgId::ClockSet},
    {LogicMsgId::ClearDevLog, &CDevControlSession::ClearDevLog, LogicMsgId::LogCleared},
};

} // namespace

CDevControlMdl::CDevControlMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
{
}

CDevControlMdl::~CDevControlMdl()
{
    std::lock_guard lock(m_sessionsMutex);
    m_sessions.clear();
}

CDevControlSession* CDevControlMdl::DeclareSession(long deviceId)
{
    const std::string key = std::to_string(deviceId);
    std::lock_guard lock(m_sessionsMutex);
    auto& session = m_sessions[key];
    if (!session)
        session = std::make_unique<CDevControlSession>(key, deviceId);
    return session.get();
}

CDevControlSession* CDevControlMdl::FindSession(long deviceId)
{
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(std::to_string(deviceId));
    return it == m_sessions.end() ? nullptr : it->second.get();
}

int CDevControlMdl::DealWithOneRequest(Logic_Msg& msg)
{
    const LogicMsgId id = msg.nMsgID;
    if (id == LogicMsgId::StartDevTalk)
        return handleStartTalk(msg);
    if (id == LogicMsgId::StopDevTalk)
        return handleStopTalk(msg);
    for (const DeviceOperation& row : kDeviceOperations) {
        if (row.request == id)
            return handleDeviceOperation(msg, row.operation, row.done);
    }
    return TARN_CLIENT_ERROR_PARAM;
}

int CDevControlMdl::DealWithOneNotify(Logic_Msg& msg)
{
    const LogicMsgId id = msg.nMsgID;
    if (id == LogicMsgId::StopDevTalk)
        handleStopTalk(msg);
    else if (id == LogicMsgId::DevControlDeviceLinkBroken)
        DeclareSession(static_cast<long>(msg.lDeviceID))->StopTalk();
    return 0;
}

int CDevControlMdl::handleStartTalk(Logic_Msg& msg)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    CDevControlSession* session = DeclareSession(deviceId);
    if (!CDataCenter::Instance()->GetDevcInfo(deviceId))
        return TARN_CLIENT_ERROR_PARAM;
    session->setTalkFormat(msg.nParam1);
    const bool started = session->StartTalk(msg.nParam2);
    qCDebug(lcLogic) << "********************Open Talk******************** result = "
                     << (started ? "true" : "false");
    const int outcome = started ? kTalkStarted : TARN_CLIENT_ERROR_NOT_LOGIN;
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, TARN_DEVICE_TALK_STARTED, deviceId, msg.nParam2, outcome, nullptr, nullptr, 0);
    if (started) {
        acknowledge(msg, kTalkStarted);
        return 0;
    }
    return outcome;
}

int CDevControlMdl::handleStopTalk(Logic_Msg& msg)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const bool stopped = DeclareSession(deviceId)->StopTalk();
    qCDebug(lcLogic) << "********************Stop Talk******************** result = " << (stopped ? 1 : 0);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, TARN_DEVICE_TALK_STOPPED, deviceId,
        msg.nParam1, stopped ? 1 : 0, nullptr, nullptr, 0);
    if (stopped)
        return 1;
    acknowledge(msg, 0);
    return 0;
}

int CDevControlMdl::handleDeviceOperation(
    Logic_Msg& msg, bool (CDevControlSession::*operation)(), LogicMsgId done)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const bool did = (DeclareSession(deviceId)->*operation)();
    NotifyResult(done, deviceId, did ? 1 : 0);
    if (did)
        return 1;
    acknowledge(msg, 0);
    return 0;
}

void CDevControlMdl::acknowledge(const Logic_Msg& request, int result)
{
    Logic_Msg ack;
    CreateMsgAck(request, ack, result);
    SendMsg(ack, nullptr);
}

int CDevControlMdl::NotifyResult(LogicMsgId id, long deviceId, int result)
{
    Logic_Msg msg
        = makeLogicMsg(id, LogicMsgKind::Notification, LogicModuleId::Router, LogicModuleId::Application);
    msg.nResult = result;
    msg.lDeviceID = deviceId;
    SendMsg(msg, nullptr);
    return 1;
}
