// One login and one logout of a device, and what they leave in its record.

#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Logic/LoginDeviceMdl.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"

#include <QDateTime>

#include <chrono>
#include <cstring>

namespace {

constexpr int kLoginOk = 100;
constexpr int kAlreadyOnline = 1;
constexpr int kNoConnection = 0;
// A login that took this long timed out on a slow link: one more try.
constexpr std::chrono::seconds kRetryAfter{16};

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")); }

QString address(const Tarn_DeviceInfo& device)
{
    return QString::fromLatin1(
        device.Address, static_cast<int>(strnlen(device.Address, sizeof device.Address)));
}

void logStep(const char* step, const Tarn_DeviceInfo& device, const QString& tail = {})
{
    tarn::addErrorLogLine(QStringLiteral("pSocket->%1 IP:%2 Type:%3 Time:%4%5")
                              .arg(QLatin1String(step), address(device))
                              .arg(device.LoginType)
                              .arg(stamp(), tail));
}

ISocketInterFace* connectionOf(const Tarn_DeviceInfo& device)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
}

// What a login found out, written back over the stored record field by
// field: an edit or a removal made while the login ran stays as it is.
void writeLoginFindings(const Tarn_DeviceInfo& found, Tarn_DeviceInfo& stored)
{
    stored.LastError = found.LastError;
    stored.LoginFlag = found.LoginFlag;
    stored.DeviceType = found.DeviceType;
    stored.AnalogChan = found.AnalogChan;
    stored.DigitalChan = found.DigitalChan;
    stored.ExtraChan = found.ExtraChan;
    stored.AlarmChan = found.AlarmChan;
    stored.SocketKind = found.SocketKind;
    std::memcpy(stored.CloudID, found.CloudID, sizeof stored.CloudID);
    std::memcpy(stored.LoginReply, found.LoginReply, sizeof stored.LoginReply);
    stored.SupportNetDetect = found.SupportNetDetect;
    stored.SupportMultiLensJoin = found.SupportMultiLensJoin;
    stored.SupportGunBallTwoSensorCamera = found.SupportGunBallTwoSensorCamera;
    stored.SupportMultiLensLinkageSplitScreen = found.SupportMultiLensLinkageSplitScreen;
    stored.SupportMultiLensSplicingWfsRecordStream = found.SupportMultiLensSplicingWfsRecordStream;
    stored.SupportScaleTwoLens = found.SupportScaleTwoLens;
    std::memcpy(stored.IpcTalk, found.IpcTalk, sizeof stored.IpcTalk);
    stored.SupportAcrossIPCTalk = found.SupportAcrossIPCTalk;
    stored.SupportSysRemoteCtrl = found.SupportSysRemoteCtrl;
    stored.SupportCoaxialParamCtrl = found.SupportCoaxialParamCtrl;
}

bool countsChanged(const Tarn_DeviceInfo& before, const Tarn_DeviceInfo& after)
{
    return before.AnalogChan != after.AnalogChan || before.DigitalChan != after.DigitalChan
        || before.AlarmChan != after.AlarmChan;
}

// Logs the further logins out and clears them from the record. The device is
// called with the store's lock free; only handles that the record still names
// afterwards are cleared.
void releaseSubLogins(ISocketInterFace& connection, const Tarn_DeviceInfo& device)
{
    for (int i = 1; i >= 0; --i) {
        if (device.SubLoginID[i] > 0)
            connection.DisconnectDevice(static_cast<long>(device.SubLoginID[i]));
    }
    CDataCenter::Instance()->ChangeDevcInfo(static_cast<long>(device.ID), [&device](Tarn_DeviceInfo& stored) {
        for (int i = 0; i < 2; ++i) {
            if (stored.SubLoginID[i] == device.SubLoginID[i])
                stored.SubLoginID[i] = 0;
        }
    });
}

// Clears the record's login handle unless another login has replaced it meanwhile.
void clearLoginHandle(long deviceId, std::int64_t released)
{
    CDataCenter::Instance()->ChangeDevcInfo(deviceId, [released](Tarn_DeviceInfo& device) {
        if (device.LoginID == released)
            device.LoginID = 0;
    });
}

std::optional<Tarn_DeviceInfo> liveRecord(long deviceId)
{
    std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    return device && !device->Removed ? device : std::nullopt;
}

// The SDK login of `local`, once more when the first try took so long that
// a device that is not a cloud one may have dropped it meanwhile. Nothing
// when the relogin thread was stopped during the first try (whose handle is
// then released); otherwise the last handle, below 1 for a failure.
std::optional<long> connectDevice(
    ISocketInterFace& connection, Tarn_DeviceInfo& local, const StopSignal& stop)
{
    const auto started = std::chrono::steady_clock::now();
    logStep("ConnectDevice() before", local);
    long handle = connection.ConnectDevice(local, &local);
    if (stop.stopped()) {
        qCDebug(lcLogic) << " ConnectDevice Return by ExitThread";
        if (handle > 0)
            connection.DisconnectDevice(handle);
        return std::nullopt;
    }
    logStep("ConnectDevice() after", local, QStringLiteral(" loginId:%1").arg(handle));
    const bool cloud = local.LoginType == Tarn_LoginByCloudSerial || local.LoginType == Tarn_LoginByUuid;
    if (std::chrono::steady_clock::now() - started >= kRetryAfter && !cloud) {
        if (handle > 0)
            connection.DisconnectDevice(handle);
        logStep("RConnectDevice() before", local);
        handle = connection.ConnectDevice(local, &local);
        logStep("RConnectDevice() after", local, QStringLiteral(" loginId:%1").arg(handle));
    }
    return handle;
}

// A device that is now logged in under `handle`: further logins released, the
// clock and the alarms set up, and the findings of the login stored. `changed`
// tells whether the channel counts moved.
void takeLogin(
    long deviceId, ISocketInterFace& connection, long handle, const Tarn_DeviceInfo& local, bool& changed)
{
    CDataCenter& data = *CDataCenter::Instance();
    if (const std::optional<Tarn_DeviceInfo> current = data.DevcInfoCopy(deviceId))
        releaseSubLogins(connection, *current);
    if (data.getAutoSyncSystemTime() && local.DeviceType == Tarn_DeviceCamera)
        connection.SynDeviceTime(handle);
    connection.SetAlarmEnable(handle, true);
    data.ChangeDevcInfo(deviceId, [&](Tarn_DeviceInfo& device) {
        changed = countsChanged(device, local);
        writeLoginFindings(local, device);
        device.LoginID = handle;
    });
    if (changed)
        data.OnUpdateDevDB(deviceId);
    data.SetDevStatus(deviceId, DEV_STATUS_ONLINE);
}

} // namespace

std::mutex& CLoginDeviceMdl::loginLockOf(long deviceId)
{
    std::lock_guard lock(m_loginLocksMutex);
    auto& slot = m_loginLocks[deviceId];
    if (!slot)
        slot = std::make_unique<std::mutex>();
    return *slot;
}

int CLoginDeviceMdl::LoginDevice(long deviceId, bool& changed)
{
    changed = false;
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> stored = liveRecord(deviceId);
    if (!stored)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    data.ChangeDevcInfo(deviceId, [](Tarn_DeviceInfo& device) { ++device.UseCount; });
    ISocketInterFace* connection = connectionOf(*stored);
    if (!connection)
        return kNoConnection;
    connection->setCurLanguage(data.language().toLocal8Bit().constData());
    // The module thread and the relogin thread may both log a device in; the
    // second waits and then finds it online.
    std::lock_guard serialised(loginLockOf(deviceId));
    return loginLocked(deviceId, changed);
}

int CLoginDeviceMdl::loginLocked(long deviceId, bool& changed)
{
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> stored = liveRecord(deviceId);
    if (!stored)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    if (data.GetDevStatus(deviceId) == DEV_STATUS_ONLINE)
        return kAlreadyOnline;
    // The record may have changed its vendor since the caller looked.
    ISocketInterFace* const found = connectionOf(*stored);
    if (!found)
        return kNoConnection;
    ISocketInterFace& connection = *found;

    Tarn_DeviceInfo local = *stored;
    if (local.LoginID > 0) {
        logStep("DisconnectDevice() before", local);
        const int released = connection.DisconnectDevice(static_cast<long>(local.LoginID));
        logStep("DisconnectDevice() after", local, QStringLiteral(" nRet:%1").arg(released));
        // The record must not keep naming a login that no longer exists.
        clearLoginHandle(deviceId, local.LoginID);
        local.LoginID = 0;
    }
    data.SetDevStatus(deviceId, DEV_STATUS_LOGGING_IN);
    const std::optional<long> connected = connectDevice(connection, local, m_reloginStop);
    if (!connected)
        return local.LastError;
    const long handle = *connected;

    int result = kLoginOk;
    if (handle < 1) {
        result = local.LastError < 0 ? local.LastError : TARN_CLIENT_ERROR_PARAM;
        data.ChangeDevcInfo(deviceId, [result](Tarn_DeviceInfo& device) { device.LastError = result; });
    } else {
        takeLogin(deviceId, connection, handle, local, changed);
    }

    const std::optional<Tarn_DeviceInfo> after = liveRecord(deviceId);
    if (!after) {
        if (handle > 0)
            connection.DisconnectDevice(handle);
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    }
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT, deviceId, 0, after->LastError, nullptr, nullptr, 0);
    return result;
}

int CLoginDeviceMdl::LogoutDevice(long deviceId, long loginId)
{
    qCDebug(lcLogic) << " CLoginDeviceMdl::LogoutDevice  lDevID " << deviceId << " lLoginID " << loginId;
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> device = data.DevcInfoCopy(deviceId);
    ISocketInterFace* connection = device ? connectionOf(*device) : nullptr;
    if (!connection)
        return TARN_CLIENT_ERROR_PARAM;
    const DEV_STATUS status = data.GetDevStatus(deviceId);
    if (status == DEV_STATUS_OFFLINE || status == DEV_STATUS_LOGGED_OUT)
        return 0;

    constexpr long kBySystem = 0;
    constexpr long kByUser = -1;
    const bool lost = loginId != kBySystem && loginId != kByUser;
    if (!connection->DisconnectDevice(lost ? loginId : static_cast<long>(device->LoginID)))
        return TARN_CLIENT_ERROR_PARAM;
    releaseSubLogins(*connection, *device);
    clearLoginHandle(deviceId, device->LoginID);
    if (lost) {
        data.SetDevStatus(deviceId, DEV_STATUS_DISCONNECTED);
        data.SetDevChanStatus(deviceId, __CHANEL_STATUS{});
        requeue(*device, LoginRounds::Round::First);
    } else {
        data.SetDevStatus(deviceId, loginId == kBySystem ? DEV_STATUS_OFFLINE : DEV_STATUS_LOGGED_OUT);
        notifyApplication(LogicMsgId::DeviceStateChanged, deviceId);
    }
    notifyApplication(LogicMsgId::DeviceLoggedOut, deviceId);
    return 1;
}

void CLoginDeviceMdl::requeue(const Tarn_DeviceInfo& device, LoginRounds::Round round)
{
    const long deviceId = static_cast<long>(device.ID);
    if (device.LoginType == Tarn_LoginByCloudSerial)
        m_p2pQueue.add(deviceId);
    else
        m_rounds.add(deviceId, round);
}
