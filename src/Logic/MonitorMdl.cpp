#include "Logic/MonitorMdl.h"

#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/WindowNumbers.h"
#include "Logic/MonitorRecording.h"
#include "api/TarnErrors.h"
#include "connection/RealPlaySession.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <string_view>

namespace {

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

int CMonitorMdl::GetWndType(int window) { return tarn::wnd::windowClass(window); }

std::string CMonitorMdl::SessionKey(long deviceId, int channel, int third)
{
    return QStringLiteral("%1:%2:%3").arg(deviceId).arg(channel).arg(third).toStdString();
}

namespace {
constexpr std::string_view kAlarmKeyMark = ":alarm:";
} // namespace

std::string CMonitorMdl::AlarmSessionKey(long deviceId, int channel, int window)
{
    return std::to_string(deviceId) + ":" + std::to_string(channel) + std::string(kAlarmKeyMark)
        + std::to_string(window);
}

bool CMonitorMdl::isAlarmSessionKey(const std::string& key)
{
    return key.find(kAlarmKeyMark) != std::string::npos;
}

int CMonitorMdl::DealWithOneRequest(Logic_Msg& msg)
{
    switch (msg.nMsgID) {
    case LogicMsgId::CloseVideoByWnd:
        return handleCloseVideoByWnd(msg);
    case LogicMsgId::CloseVideoByCamera:
        return handleCloseVideoByCamera(msg);
    case LogicMsgId::CloseVideoByDevice:
        return handleCloseVideoByDevice(msg);
    case LogicMsgId::CapturePicture:
        return handleSnapshot(msg, true);
    default:
        break;
    }
    if (MonitorRecording::handles(msg.nMsgID)) {
        std::lock_guard lock(m_sessionsMutex);
        return m_recording->handle(msg);
    }
    return -1; // the show type among them: no show type can be changed
}

int CMonitorMdl::DealWithOneNotify(Logic_Msg& msg)
{
    if (msg.nMsgID == LogicMsgId::OpenVideo)
        handleOpenVideo(msg);
    else if (msg.nMsgID == LogicMsgId::MonitorDeviceLinkBroken)
        handleDeviceLinkBroken(static_cast<long>(msg.lDeviceID));
    else
        handleCommand(msg);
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
    tarn::msg::putStashKey(login, PushOriginalMsg(msg));
    SendMsg(login, nullptr);
}

CRealPlaySession& CMonitorMdl::sessionFor(const std::string& key, long deviceId, int channel, int window)
{
    auto& session = m_sessions[key];
    if (!session) {
        session = std::make_unique<CRealPlaySession>(deviceId, channel, window);
        qCDebug(lcLogic) << "add session*******" << key.c_str();
        tarn::addErrorLogLine(QStringLiteral("add session******* %1").arg(QString::fromStdString(key)));
    }
    return *session;
}

void CMonitorMdl::dropSession(SessionMap::iterator at)
{
    qCDebug(lcLogic) << "delete session*******" << at->first.c_str();
    tarn::addErrorLogLine(QStringLiteral("delete session******* %1").arg(QString::fromStdString(at->first)));
    m_sessions.erase(at);
}

void CMonitorMdl::openOnline(const Logic_Msg& msg)
{
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    const int channel = msg.nParam1;
    const int streamType = msg.nParam2;
    const int window = windowOf(msg);
    const std::string key = SessionKey(deviceId, channel, GetWndType(window));

    std::lock_guard lock(m_sessionsMutex);
    CRealPlaySession& session = sessionFor(key, deviceId, channel, window);
    if (session.m_streamHandle != 0 && session.m_streamType == streamType
        && session.m_windowNumber == window) {
        session.AddHWnd(msg.pBuf1);
        sendOpenResult(msg, 0);
        return;
    }
    if (session.m_streamHandle != 0 && session.m_windowNumber != window)
        m_recording->finishAll(session, tarn::record::RecordEnd::Stopped); // they stay with the old window
    session.SetPlayTimerType(msg.nParam4 != 0);
    session.m_streamType = streamType;
    tarn::addErrorLogLine(
        QStringLiteral("MonitorMdl pRealsession->OpenVideo() nchannel = %1 nwndNo = %2 time = %3")
            .arg(channel)
            .arg(window)
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss"))));
    const bool opened = session.OpenVideo(msg.pBuf1, window);
    if (opened) {
        m_playCheck.add(window, deviceId, channel, streamType);
        setChannelStatus(key, 1, streamType);
    }
    sendOpenResult(msg, opened ? 0 : TARN_CLIENT_ERROR_PARAM);
    qCDebug(lcLogic) << "CMonitorMdl::HandleOpenVideo() after";
}

void CMonitorMdl::notifyApplication(Logic_Msg& msg)
{
    msg.nMsgKind = LogicMsgKind::Notification;
    msg.nDstModule = LogicModuleId::Application;
    SendMsg(msg, nullptr);
}

void CMonitorMdl::sendOpenResult(const Logic_Msg& msg, int result)
{
    Logic_Msg answer = makeLogicMsg(LogicMsgId::OpenVideoResult, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    answer.nParam1 = result;
    answer.nParam2 = msg.nParam2;
    answer.nParam3 = windowOf(msg);
    answer.nParam4 = msg.nParam1;
    answer.lParam3 = msg.lDeviceID;
    notifyApplication(answer);
}

void CMonitorMdl::closeSession(CRealPlaySession& session, void* hwnd, void* owner)
{
    m_recording->finishAll(session, tarn::record::RecordEnd::Stopped);
    session.CloseVideo(hwnd, owner, 0);
}

bool CMonitorMdl::GetRecordState(long deviceId, int channel)
{
    return m_recording->isRecording(deviceId, channel);
}
