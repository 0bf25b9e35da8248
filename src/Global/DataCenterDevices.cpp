// The device list: adding with its checks and automatic login, changing,
// removing with the logout wait, and the lookups over the device store.
#include "Global/DataCenter.h"

#include "Global/AlarmData.h"
#include "Global/AppThread.h"
#include "Global/DeviceKey.h"
#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Ping.h"
#include "Handler/MonitorHandle.h"
#include "Logic/LogicMdl.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/TextFields.h"

#include <cstring>

using tarn::storage::fieldBytes;
using tarn::storage::fieldText;

namespace {

constexpr int kPingWaitMs = 100;
// EditDevInfo's result when the device store did not take the change.
constexpr int kStoreRefused = -3;
// A group id that asks for a P2P state query of an unchanged, offline device.
constexpr std::int64_t kQueryStateGroup = 65535;

CDeviceInfoManager* store() { return CDeviceInfoManager::Instance(); }
CLogicMdl* router() { return CGlobalAppData::Instance()->GetLogicMdl(); }

void logAddFailure(const char* reason)
{
    tarn::addErrorLogLine(QStringLiteral("Add device failed: ") + reason);
}

template <std::size_t N> bool sameField(const char (&a)[N], const char (&b)[N])
{
    return std::strncmp(a, b, N) == 0;
}

// Whether a saved change touches how the device is reached.
bool connectionChanged(const Tarn_DeviceInfo& before, const Tarn_DeviceInfo& after)
{
    return !sameField(before.UserName, after.UserName) || !sameField(before.Password, after.Password)
        || !sameField(before.Address, after.Address) || !sameField(before.CloudID, after.CloudID)
        || before.LoginType != after.LoginType || before.Port != after.Port;
}

} // namespace

long CDataCenter::AddDevInfo(Tarn_DeviceInfo* device, int mode)
{
    if (!device)
        return TARN_CLIENT_ERROR_PARAM;
    {
        std::lock_guard names(m_nameMutex);
        if (const long refused = checkAndInsert(*device, mode != AddUnchecked); refused <= 0)
            return refused;
    }
    const long id = static_cast<long>(device->ID);
    if (getAutoConnectDevice() || mode == AddCheckedLogin) {
        const bool reachable = queueForLogin(*device);
        tarn::addErrorLogLine(
            QStringLiteral("Add device succeed, ping result = %1").arg(reachable ? "true" : "false"));
        bindToIdleWindow(id);
    }
    return id;
}

long CDataCenter::checkAndInsert(Tarn_DeviceInfo& device, bool checked)
{
    const QString address = fieldText(device.Address);
    const QString cloudId = fieldText(device.CloudID);
    if (checked && store()->getDeviceInfoByName(fieldText(device.Name))) {
        logAddFailure("TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST");
        device.ID = -1;
        return TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST;
    }
    // Every stored device of the address counts, not only the first.
    if (checked && !address.isEmpty() && store()->getDeviceInfoByIPAndPort(address, device.Port)) {
        logAddFailure("TARN_CLIENT_ERROR_DEVICE_IPHASEXIST");
        device.ID = -1;
        return TARN_CLIENT_ERROR_DEVICE_IPHASEXIST;
    }
    if (!cloudId.isEmpty() && store()->getDeviceInfoByCloudID(cloudId, device.LoginType)) {
        logAddFailure("TARN_CLIENT_ERROR_DEVICE_CLOUND_EXIST");
        device.ID = -1;
        return TARN_CLIENT_ERROR_DEVICE_CLOUND_EXIST;
    }
    if (!store()->getGroupInfo(static_cast<long>(device.GroupID))) {
        logAddFailure("TARN_CLIENT_ERROR_GROUP_NOTEXIST");
        return TARN_CLIENT_ERROR_GROUP_NOTEXIST;
    }
    if (!store()->insertDevice(&device, checked))
        return 0;
    return static_cast<long>(device.ID);
}

bool CDataCenter::queueForLogin(const Tarn_DeviceInfo& device)
{
    const long id = static_cast<long>(device.ID);
    if (device.LoginType == Tarn_LoginByCloudSerial) {
        router()->addDeviceToQueryP2PState(id);
        return false;
    }
    const QByteArray address = fieldBytes(device.Address);
    const bool reachable = Ping(address.constData(), kPingWaitMs);
    if (reachable)
        router()->addDeviceToLoginFirst(id);
    else
        router()->addDeviceToLoginSecondary(id);
    return reachable;
}

void CDataCenter::bindToIdleWindow(long deviceId)
{
    CGlobalAppData* app = CGlobalAppData::Instance();
    std::lock_guard lock(m_bindMutex);
    for (int number = 0; number < tarn::wnd::kLiveCount; ++number) {
        CPlayWndInfo* window = app->GetPlayWndInfo(number);
        if (!window || window->GetPlayType() != EnumPlayType::Idle || window->GetSubType() != 0
            || window->GetDeviceID() != 0 || window->IsReconnect())
            continue;
        window->SetSubType(kReconnectOnLinkLoss);
        window->SetReconnect(true);
        window->SetDeviceID(static_cast<unsigned long>(deviceId));
        window->SetChannel(0);
        window->SetRealType(1);
        return;
    }
}

long CDataCenter::AddDevInfoByCloud(Tarn_DeviceInfo* device)
{
    if (!device || !store()->insertDevice(device, true))
        return 0;
    return static_cast<long>(device->ID);
}

int CDataCenter::EditDevInfo(long id, Tarn_DeviceInfo* device)
{
    if (!device)
        return TARN_CLIENT_ERROR_PARAM;
    return saveDevice(id, *device, true);
}

int CDataCenter::saveDevice(long id, const Tarn_DeviceInfo& device, bool reconnectOnChange)
{
    const std::optional<Tarn_DeviceInfo> named
        = DevcInfoCopyOf(store()->getDeviceInfoByName(fieldText(device.Name)));
    if (named && named->ID != id)
        return TARN_CLIENT_ERROR_PARAM;
    const std::optional<Tarn_DeviceInfo> before = DevcInfoCopy(id);
    if (!before)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    Tarn_DeviceInfo record = device;
    record.ID = id;
    if (!store()->updateDevice(&record))
        return kStoreRefused;
    if (reconnectOnChange && connectionChanged(*before, record))
        router()->reconnectDevice(id);
    else if (record.GroupID == kQueryStateGroup && before->LoginID <= 0)
        router()->addDeviceToQueryP2PState(id);
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, TARN_DEVICE_CHANGED, id, 0, 1, nullptr, nullptr, 0);
    return 0;
}

int CDataCenter::DelDevInfo(long id) { return store()->removeDevice(id) ? 1 : 0; }

void CDataCenter::requestLogout(const Tarn_DeviceInfo& device)
{
    // The device's windows close first; the login module answers the logout
    // with OnDeviceLogoutAnswered.
    CMonitorHandle::Instance()->CloseDevVideo(static_cast<long>(device.ID), false);
    Inner_Msg msg = makeInnerMsg(LogicMsgId::LogoutDevice, LogicMsgKind::Notification);
    msg.lDeviceID = device.ID;
    // A logout by the system: a lost login's handle here would queue the
    // device for a new login.
    msg.lParam1 = 0;
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
    else
        router()->PushAppMsg(msg);
}

std::map<long, std::optional<int>> CDataCenter::logoutDevices(const std::vector<Tarn_DeviceInfo>& devices)
{
    std::map<long, std::optional<int>> results;
    for (const Tarn_DeviceInfo& device : devices) {
        m_logoutWaits.expect(static_cast<long>(device.ID));
        requestLogout(device);
    }
    const auto deadline = DeviceLogoutWaits::Clock::now() + std::chrono::milliseconds(m_logoutLimitMs.load());
    for (const Tarn_DeviceInfo& device : devices) {
        const long id = static_cast<long>(device.ID);
        results[id] = m_logoutWaits.wait(id, deadline);
    }
    return results;
}

std::optional<int> CDataCenter::logoutForRemoval(const Tarn_DeviceInfo& device)
{
    const long id = static_cast<long>(device.ID);
    const std::optional<int> result = logoutDevices({device})[id];
    if ((!result || *result < 0) && !store()->restoreDeviceRow(device))
        tarn::addErrorLogLine(
            QStringLiteral("Remove device: the row of device %1 could not be put back").arg(id));
    return result;
}

int CDataCenter::RemoveDevice(long id)
{
    const std::optional<Tarn_DeviceInfo> device = DevcInfoCopy(id);
    if (!device)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    // The row goes before the login and the windows do, so that a removal
    // the store refuses has changed nothing.
    if (!store()->deleteDeviceRow(id))
        return kStoreRefused;
    if (device->LoginID > 0) {
        const std::optional<int> result = logoutForRemoval(*device);
        if (!result)
            return TARN_CLIENT_ERROR_PARAM;
        if (*result < 0)
            return *result;
    }
    forgetRemovedDevice(id);
    return 0;
}

int CDataCenter::RemoveDeviceByID(const char* key)
{
    const auto parts = tarn::splitDeviceKey(key);
    if (!parts)
        return 0;
    for (const Tarn_DeviceInfo& device : devices()) {
        if (fieldBytes(device.CloudID) != parts->serial || fieldBytes(device.MAC) != parts->mac)
            continue;
        const long id = static_cast<long>(device.ID);
        if (!store()->deleteDeviceRow(id))
            return 0;
        if (device.LoginID > 0 && !logoutForRemoval(device))
            return 0;
        forgetRemovedDevice(id);
        return 1;
    }
    return 0;
}

bool CDataCenter::RemoveAllDevice()
{
    for (const Tarn_DeviceInfo& device : devices())
        RemoveDevice(static_cast<long>(device.ID));
    return true;
}

bool CDataCenter::DelDataInfoOnDev(long id)
{
    // A row the store could not delete comes back at the next load, so
    // nothing of the device may go before it.
    if (!store()->deleteDeviceRow(id))
        return false;
    forgetRemovedDevice(id);
    return true;
}

void CDataCenter::forgetRemovedDevice(long id)
{
    store()->forgetDevice(id);
    DelDevStatus(id);
    removeDeviceAlarmSettingConfigByID(id);
    forgetDeviceCaches(id);
}

void CDataCenter::OnUpdateDevDB(long id)
{
    if (std::optional<Tarn_DeviceInfo> device = DevcInfoCopy(id))
        store()->updateDevice(&*device);
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfo(long id) { return store()->getDeviceInfo(id); }

std::optional<Tarn_DeviceInfo> CDataCenter::DevcInfoCopy(long id)
{
    return store()->copyOf(store()->getDeviceInfo(id));
}

std::optional<Tarn_DeviceInfo> CDataCenter::DevcInfoCopyOf(const Tarn_DeviceInfo* cached)
{
    return store()->copyOf(cached);
}

bool CDataCenter::ChangeDevcInfo(long id, const std::function<void(Tarn_DeviceInfo&)>& change)
{
    return store()->changeDevice(id, change);
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfo(const char* name)
{
    return name ? store()->getDeviceInfoByName(QString::fromLocal8Bit(name)) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfo(const char* name, long id)
{
    return name ? store()->getDeviceInfoByNameAndId(QString::fromLocal8Bit(name), id) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyIP(const char* address)
{
    return address ? store()->getDeviceInfoByIP(QString::fromLocal8Bit(address)) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyIPAndPort(const char* address, int port)
{
    return address ? store()->getDeviceInfoByIPAndPort(QString::fromLocal8Bit(address), port) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyID(const char* key)
{
    return key ? store()->getDeviceInfoByID(QString::fromLocal8Bit(key)) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyCloudID(const char* serial, int loginType)
{
    return serial ? store()->getDeviceInfoByCloudID(QString::fromLocal8Bit(serial), loginType) : nullptr;
}

Tarn_DeviceInfo* CDataCenter::GetVeskDevcInfobyLoginID(long loginId)
{
    return store()->getVeskDeviceInfoByLoginID(loginId);
}

Tarn_DeviceInfo* CDataCenter::GetYuShiDevcInfobyLoginID(long loginId)
{
    return store()->getYuShiDeviceInfoByLoginID(loginId);
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyLoginID(long loginId)
{
    return store()->getDeviceInfoByLoginID(loginId);
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfobyUpgradeLoginID(long loginId)
{
    return store()->getDeviceInfoByUpgradeLoginID(loginId);
}

Tarn_DeviceInfo* CDataCenter::GetDevcInfoByIndex(int n) { return store()->getDeviceInfoByIndex(n); }
Tarn_DeviceInfo* CDataCenter::GetFirstDevInfo() { return store()->GetFirstDevInfo(); }
Tarn_DeviceInfo* CDataCenter::GetNextDevInfo() { return store()->GetNextDevInfo(); }
int CDataCenter::GetDevCount() { return store()->deviceCount(); }
std::vector<Tarn_DeviceInfo> CDataCenter::devices() { return store()->devices(); }
int CDataCenter::ExportDevicesDB(const QString& folder) { return store()->ExportDeviceDB(folder); }
int CDataCenter::ImportDevicesDB(const QString& folder) { return store()->ImportDeviceDB(folder); }
