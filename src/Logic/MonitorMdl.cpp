#include "Logic/MonitorMdl.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Logic/MonitorRecording.h"
#include "connection/RealPlaySession.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QString>

namespace {

constexpr int kWindowClassMask = ~0x3f;
constexpr int kFirstSubClassBase = 320;
constexpr int kSecondSubClassBase = 384;
constexpr int kOpenFailed = -1;
constexpr int kNoSession = -1;

int windowOf(const Logic_Msg& msg) { return static_cast<int>(msg.lParam2); }

void setChannelStatus(const std::string& key, int state, int streamType)
{
    CDataCenter::Instance()->SetChnStatus(key, __CHANEL_STATUS{state, streamType});
}

} // namespace

CMonitorMdl::CMonitorMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
    , m_recording(std::make_unique<MonitorRecording>(*this))
{
}

CMonitorMdl::~CMonitorMdl()
{
    m_recording->shutdown();
    std::lock_guard lock(m_sessionsMutex);
    m_sessions.clear();
}

int CMonitorMdl::GetWndType(int window)
{
    switch (window & kWindowClassMask) {
    case kSecondSubClassBase:
        return 2;
    case kFirstSubClassBase:
        return 1;
    default:
        return 0;
    }
}

std::string CMonitorMdl::SessionKey(long deviceId, int channel, int third)
{
    return QStringLiteral("%1:%2:%3").arg(deviceId).arg(channel).arg(third).toStdString();
}

int CMonitorMdl::DealWithOneRequest(Logic_Msg& msg)
{
    if (msg.nMsgID == static_cast<LogicMsgId>(MonitorMsgId::CloseVideoByWnd))
        return handleCloseVideoByWnd(msg);
    if (MonitorRecording::handles(msg.nMsgID)) {
        std::lock_guard lock(m_sessionsMutex);
        return m_recording->handle(msg);
    }
    return -1;
}

int CMonitorMdl::DealWithOneNotify(Logic_Msg& msg)
{
    if (msg.nMsgID == static_cast<LogicMsgId>(MonitorMsgId::OpenVideo))
        handleOpenVideo(msg);
    else if (msg.nMsgID == LogicMsgId::MonitorDeviceLinkBroken)
        handleDeviceLinkBroken(static_cast<long>(msg.lDeviceID));
    return 0;
}

int CMonitorMdl::DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request)
{
    Logic_Msg kept;
    if (PopOriginalMsg(static_cast<uint32_t>(request.nExtra), kept) != 0
        || ack.nMsgID != LogicMsgId::LoginDevice)
        return 0;
    // A kept open is not carried out again: the application learns the
    // device's state and opens anew.
    Logic_Msg state = makeLogicMsg(LogicMsgId::DeviceStateChanged, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    state.lDeviceID = kept.lDeviceID;
    SendMsg(state, nullptr);
    return 0;
}

void CMonitorMdl::handleOpenVideo(const Logic_Msg& msg)
{
    qCDebug(lcLogic) << "CMonitorMdl::HandleOpenVideo() before";
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    if (CDataCenter::Instance()->GetDevcInfo(deviceId) == nullptr)
        return;
    qCDebug(
        lcLogic, "Open video -lDevId: %ld---nChannlNo %d,nWndNo %d", deviceId, msg.nParam1, windowOf(msg));
    switch (CDataCenter::Instance()->GetDevStatus(deviceId)) {
    case DEV_STATUS_OFFLINE:
        requestLogin(msg);
        return;
    case DEV_STATUS_ONLINE:
        openOnline(msg);
        return;
    default:
        return; // logging in, disconnected or logged out by the user: nothing
    }
}

void CMonitorMdl::requestLogin(const Logic_Msg& msg)
{
    Logic_Msg login = msg;
    login.nMsgID = LogicMsgId::LoginDevice;
    login.nMsgKind = LogicMsgKind::Request;
    login.nSrcModule = LogicModuleId::Monitor;
    login.nDstModule = LogicModuleId::Login;
    login.nExtra = static_cast<int32_t>(PushOriginalMsg(msg));
    SendMsg(login, nullptr);
}

void CMonitorMdl::openOnline(const Logic_Msg& msg)
{
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    const int channel = msg.nParam1;
    const int streamType = msg.nParam2;
    const int window = windowOf(msg);
    const std::string key = SessionKey(deviceId, channel, GetWndType(window));

    std::lock_guard lock(m_sessionsMutex);
    auto& session = m_sessions[key];
    if (!session) {
        session = std::make_unique<CRealPlaySession>(deviceId, channel, window);
        qCDebug(lcLogic) << "add session*******" << key.c_str();
    }
    if (session->m_streamHandle != 0 && session->m_streamType == streamType
        && session->m_windowNumber == window) {
        session->AddHWnd(msg.pBuf1);
        sendOpenResult(msg, 0);
        return;
    }
    if (session->m_streamHandle != 0 && session->m_windowNumber != window)
        m_recording->finishAll(*session, tarn::record::RecordEnd::Stopped); // they stay with the old window
    session->SetPlayTimerType(msg.nParam4 != 0);
    session->m_streamType = streamType;
    const bool opened = session->OpenVideo(msg.pBuf1, window);
    if (opened)
        setChannelStatus(key, 1, streamType);
    sendOpenResult(msg, opened ? 0 : kOpenFailed);
    qCDebug(lcLogic) << "CMonitorMdl::HandleOpenVideo() after";
}

void CMonitorMdl::sendOpenResult(const Logic_Msg& msg, int result)
{
    Logic_Msg answer = makeLogicMsg(static_cast<LogicMsgId>(MonitorMsgId::OpenResult),
        LogicMsgKind::Notification, LogicModuleId::Monitor, LogicModuleId::Application);
    answer.nParam1 = result;
    answer.nParam2 = msg.nParam2;
    answer.nParam3 = windowOf(msg);
    answer.nParam4 = msg.nParam1;
    answer.lParam3 = msg.lDeviceID;
    SendMsg(answer, nullptr);
}

int CMonitorMdl::handleCloseVideoByWnd(Logic_Msg& msg)
{
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    if (CDataCenter::Instance()->GetDevcInfo(deviceId) == nullptr)
        return kNoSession;
    const int window = msg.nParam2;
    const std::string key = SessionKey(deviceId, msg.nParam1, GetWndType(window));
    {
        std::lock_guard lock(m_sessionsMutex);
        auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return kNoSession;
        if (found->second->m_windowNumber == window) {
            m_recording->finishAll(*found->second, tarn::record::RecordEnd::Stopped);
            found->second->CloseVideo(msg.pBuf1, msg.pBuf2, 0);
            m_sessions.erase(found);
            qCDebug(lcLogic) << "delete session*******" << key.c_str();
            setChannelStatus(key, 0, 0);
        } else if (CDecodeChannel* own = CDecodeManager::Instance()->GetDecodeChannel(window)) {
            // The camera has moved on to another window, which keeps playing:
            // only the closed window's own channel stops.
            own->StopPreview(0, true);
            own->Close(0);
        }
    }
    Logic_Msg ack;
    CreateMsgAck(msg, ack, 0);
    SendMsg(ack, nullptr);
    return 0;
}

void CMonitorMdl::handleDeviceLinkBroken(long deviceId)
{
    std::lock_guard lock(m_sessionsMutex);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        CRealPlaySession& session = *it->second;
        if (session.m_deviceId != deviceId || session.m_streamHandle == 0) {
            ++it;
            continue;
        }
        const int window = session.m_windowNumber;
        m_recording->finishAll(session, tarn::record::RecordEnd::Stopped);
        session.CloseVideo(nullptr, nullptr, 0);
        setChannelStatus(SessionKey(deviceId, session.m_channel, GetWndType(window)), 0, 0);
        it = m_sessions.erase(it);
    }
}

int CMonitorMdl::sessionWindow(const std::string& key)
{
    std::lock_guard lock(m_sessionsMutex);
    auto found = m_sessions.find(key);
    return found == m_sessions.end() ? -1 : found->second->m_windowNumber;
}

bool CMonitorMdl::GetRecordState(long deviceId, int channel)
{
    return m_recording->isRecording(deviceId, channel);
}
