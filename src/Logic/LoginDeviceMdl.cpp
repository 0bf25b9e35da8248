// The login module's messages, its callbacks from the device connection and
// its queues as the data store sees them.

#include "Logic/LoginDeviceMdl.h"

#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"
#include "Global/Log.h"
#include "connection/SocketInterFace.h"

#include <QDateTime>

namespace {

constexpr CALLBACK_TYPE kCallbackKinds[]
    = {CALLBACK_DEVICE_DISCONNECT, CALLBACK_SUB_DISCONNECT, CALLBACK_ALARM_MESSAGE};

ISocketInterFace* ownConnection()
{
    return ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
}

} // namespace

CLoginDeviceMdl::CLoginDeviceMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
{
    registerCallbacks(true);
    m_reloginThread = std::thread([this] { Heartbeat_Login(); });
    m_alarmThread = std::thread([this] { AlarmParaseThread(); });
}

CLoginDeviceMdl::~CLoginDeviceMdl()
{
    // Once the null registrations have returned, no callback of this module runs.
    registerCallbacks(false);
    JoinThread();
    qCDebug(lcLogic).noquote() << tarn::stampedPhrase("StopReloginThread() before");
    m_reloginStop.stop();
    m_rounds.stop();
    m_reloginThread.join();
    qCDebug(lcLogic).noquote() << tarn::stampedPhrase("StopAlarmThread() before");
    {
        std::lock_guard lock(m_alarmMutex);
        m_alarmStop = true;
    }
    m_alarmReady.notify_all();
    m_alarmThread.join();
    {
        std::lock_guard lock(m_checkMutex);
        qCDebug(lcLogic).noquote() << tarn::stampedPhrase("StopCheckAllDevLinkStatus() before");
        m_linkCheckStop.stop();
        if (m_linkCheckThread.joinable())
            m_linkCheckThread.join();
    }
    std::lock_guard lock(m_p2pStartMutex);
    qCDebug(lcLogic).noquote() << tarn::stampedPhrase("StopQueryP2PStateThread() before");
    m_p2pStop.stop();
    m_p2pQueue.stop();
    if (m_p2pThread.joinable())
        m_p2pThread.join();
}

void CLoginDeviceMdl::registerCallbacks(bool on)
{
    ISocketInterFace* connection = ownConnection();
    if (!connection)
        return;
    for (const CALLBACK_TYPE kind : kCallbackKinds) {
        void* function = nullptr;
        if (on && kind == CALLBACK_DEVICE_DISCONNECT)
            function = reinterpret_cast<void*>(&CLoginDeviceMdl::DevDisconnectCallback);
        else if (on && kind == CALLBACK_SUB_DISCONNECT)
            function = reinterpret_cast<void*>(&CLoginDeviceMdl::DevSubDisconnectCallback);
        else if (on)
            function = reinterpret_cast<void*>(&CLoginDeviceMdl::DevAlarmMsgCallback);
        connection->RegisterAllCallback(kind, function, on ? this : nullptr);
    }
}

void CLoginDeviceMdl::notifyApplication(LogicMsgId id, long deviceId, long param1)
{
    // The configuration handler takes the logout notice as its own.
    const LogicModuleId source
        = id == LogicMsgId::DeviceLoggedOut ? LogicModuleId::Configure : LogicModuleId::Login;
    Logic_Msg msg = makeLogicMsg(id, LogicMsgKind::Notification, source, LogicModuleId::Application);
    msg.lDeviceID = deviceId;
    msg.lParam1 = param1;
    SendMsg(msg, nullptr);
}

// ----- queues -----

void CLoginDeviceMdl::AddDeviceToLoginFirst(long deviceId)
{
    m_rounds.add(deviceId, LoginRounds::Round::First);
}

void CLoginDeviceMdl::AddDeviceToLoginSecondary(long deviceId)
{
    m_rounds.add(deviceId, LoginRounds::Round::Secondary);
}

void CLoginDeviceMdl::AddDeviceToQueryP2PState(long deviceId) { m_p2pQueue.add(deviceId); }

void CLoginDeviceMdl::ReConnectDevice(long deviceId)
{
    LogoutDevice(deviceId, 0);
    if (const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId))
        requeue(*device, LoginRounds::Round::First);
}

// ----- messages -----

int CLoginDeviceMdl::DealWithOneRequest(Logic_Msg& msg)
{
    int result = TARN_CLIENT_ERROR_PARAM;
    switch (msg.nMsgID) {
    case LogicMsgId::LoginDevice:
        HandelLoginDevice(msg, result);
        break;
    case LogicMsgId::DeleteDevice:
        result = HandelDelDevice(msg);
        break;
    case LogicMsgId::ReconnectDevice:
        HandelReconnectDevice(msg);
        result = 0;
        break;
    default:
        break;
    }
    return result;
}

int CLoginDeviceMdl::DealWithOneNotify(Logic_Msg& msg)
{
    if (msg.nMsgID == LogicMsgId::LogoutDevice)
        HandelLogoutDevice(msg);
    else if (msg.nMsgID == LogicMsgId::LogoutByLoginHandle)
        HandelLogoutDeviceByLgoinHandle(msg);
    else if (msg.nMsgID == LogicMsgId::GetNetworkInfo)
        m_lanAddress.proposeAddress(
            static_cast<long>(msg.lDeviceID), static_cast<Tarn_LanDeviceInfo*>(msg.pBuf1));
    else if (msg.nMsgID == LogicMsgId::ModifyDeviceIP)
        m_lanAddress.changeByRequest(
            static_cast<long>(msg.lDeviceID), static_cast<tagTarn_AddrConfig*>(msg.pBuf1));
    return 0;
}

void CLoginDeviceMdl::HandelLoginDevice(Logic_Msg& msg, int& result)
{
    bool changed = false;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    result = LoginDevice(deviceId, changed);
    if (result == 0 || result == 1) {
        // Nothing was logged in: the sender learns the state from notification 1.
        Logic_Msg ack;
        CreateMsgAck(msg, ack, result);
        SendMsg(ack, nullptr);
        notifyApplication(LogicMsgId::DeviceStateChanged, deviceId);
        result = 0;
    }
    if (changed)
        notifyApplication(LogicMsgId::DeviceRowChanged, deviceId);
}

int CLoginDeviceMdl::HandelDelDevice(const Logic_Msg& msg)
{
    CDataCenter& data = *CDataCenter::Instance();
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const DEV_STATUS status = data.GetDevStatus(deviceId);
    if (status != DEV_STATUS_OFFLINE && status != DEV_STATUS_DISCONNECTED)
        return TARN_CLIENT_ERROR_PARAM;
    m_rounds.remove(deviceId);
    m_p2pQueue.remove(deviceId);
    data.DelDataInfoOnDev(deviceId);
    return 0;
}

void CLoginDeviceMdl::HandelReconnectDevice(const Logic_Msg& msg)
{
    CDataCenter& data = *CDataCenter::Instance();
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const std::optional<Tarn_DeviceInfo> device = data.DevcInfoCopy(deviceId);
    if (!device)
        return;
    data.SetDevStatus(deviceId, DEV_STATUS_DISCONNECTED);
    notifyApplication(LogicMsgId::DeviceStateChanged, deviceId, static_cast<long>(device->LoginID));
}

int CLoginDeviceMdl::HandelLogoutDevice(const Logic_Msg& msg)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const int result
        = msg.nResult != 0 ? msg.nResult : LogoutDevice(deviceId, static_cast<long>(msg.lParam1));
    CDataCenter::Instance()->OnDeviceLogoutAnswered(deviceId, result);
    return result;
}

int CLoginDeviceMdl::HandelLogoutDeviceByLgoinHandle(const Logic_Msg& msg)
{
    ISocketInterFace* connection = ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(msg.nParam1), static_cast<tagTarn_DeviceVendor>(msg.nParam2));
    if (!connection)
        return TARN_CLIENT_ERROR_PARAM;
    if (msg.lParam1 != 0)
        connection->DisconnectDevice(static_cast<long>(msg.lParam1));
    CDataCenter::Instance()->OnDeviceLogoutAnswered(static_cast<long>(msg.lDeviceID), 0);
    return msg.nResult;
}

// ----- callbacks from the device connection (SDK callback thread) -----

void CLoginDeviceMdl::DevDisconnectCallback(int, long loginId, void* user)
{
    if (auto* self = static_cast<CLoginDeviceMdl*>(user))
        self->DealWithDevDisConnect(loginId);
}

void CLoginDeviceMdl::DevSubDisconnectCallback(long loginId, int, long channel, void* user)
{
    if (auto* self = static_cast<CLoginDeviceMdl*>(user))
        self->DealWithDevSubDisConnect(loginId, channel);
}

void CLoginDeviceMdl::DealWithDevDisConnect(long loginId)
{
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> device = data.DevcInfoCopyOf(data.GetDevcInfobyLoginID(loginId));
    if (!device) {
        notifyApplication(LogicMsgId::UnknownLoginLost, 0, loginId);
        return;
    }
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd hh:mm:ss"));
    qCDebug(lcLogic) << "DealWithDevDisConnect  DevIp "
                     << QByteArray(device->Address,
                            static_cast<int>(strnlen(device->Address, sizeof device->Address)))
                     << "<<<<<<<<<<<<<<DealWithDevDisConnect" << now;
    tarn::addErrorLogLine(
        QStringLiteral("%1%2").arg(QStringLiteral("<<<<<<<<<<<<<<DealWithDevDisConnect"), now));
    const long deviceId = static_cast<long>(device->ID);
    data.SetDevStatus(deviceId, DEV_STATUS_DISCONNECTED);
    notifyApplication(LogicMsgId::DeviceStateChanged, deviceId, loginId);
}

void CLoginDeviceMdl::DealWithDevSubDisConnect(long loginId, long channel)
{
    const std::optional<Tarn_DeviceInfo> device
        = CDataCenter::Instance()->DevcInfoCopyOf(CDataCenter::Instance()->GetVeskDevcInfobyLoginID(loginId));
    if (!device || device->DeviceType == Tarn_DeviceCamera)
        return;
    qCDebug(lcLogic) << "DealWithDevSubDisConnect  DevIp "
                     << QByteArray(device->Address,
                            static_cast<int>(strnlen(device->Address, sizeof device->Address)));
    notifyApplication(LogicMsgId::SubConnectionLost, static_cast<long>(device->ID), channel);
}
