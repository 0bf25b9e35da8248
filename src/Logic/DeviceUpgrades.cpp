#include "Logic/DeviceUpgrades.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Logic/ConfigureAnswers.h"
#include "api/TarnErrors.h"
#include "connection/HostAddress.h"
#include "kostra.h"

#include <QString>

#include <cstring>
#include <optional>
#include <string>

namespace tarn::configure {
namespace {

constexpr int kUnknownDeviceKind = 100;
constexpr int kFullValue = 100;
constexpr long kNoUpgradeHandle = -1;
constexpr int kUnresolvedAddress = 100;
constexpr int kVendorRequestWord = 1000;
constexpr std::size_t kMaxAddressChars = 64;
constexpr int kTokenPasswordChars = 44;
constexpr int kAlarmLoginKind = 102;
constexpr std::size_t kMaxPathBytes = sizeof(Logic_Msg::szData);

struct UpgradeLogin {
    long handle = 0;
    bool resolved = true;
};

// The device's own login for the transfer; handle 0 when it failed, and
// `resolved` false when its address named no host.
UpgradeLogin loginFor(Tarn_DeviceInfo& device)
{
    KOSTRA_DEVICEINFO info{};
    if (device.Vendor == Tarn_Vendor_Own10)
        info.nRequestWord = kVendorRequestWord;
    int error = 0;
    if (device.LoginType == Tarn_LoginByCloudSerial) {
        device.SocketKind = KOSTRA_SOCKET_CLOUD;
        std::string user(device.UserName, ::strnlen(device.UserName, sizeof device.UserName));
        std::string password(device.Password, ::strnlen(device.Password, sizeof device.Password));
        int kind = device.AlarmInputChan == kAlarmLoginKind ? KOSTRA_LOGIN_ALARM_ONLY : KOSTRA_LOGIN_NORMAL;
        // A cloud token stands in the password field; it logs in as the user.
        if (user == "Token" && password.size() == kTokenPasswordChars) {
            user = password;
            password.clear();
            kind = KOSTRA_LOGIN_TOKEN;
        }
        const std::string serial(device.CloudID, ::strnlen(device.CloudID, sizeof device.CloudID));
        return {static_cast<long>(KOSTRA_LoginEx_V2(serial.c_str(), 0, user.c_str(), password.c_str(), &info,
                    kind, &error, device.SocketKind)),
            true};
    }
    const QByteArray host(device.Address, static_cast<int>(::strnlen(device.Address, sizeof device.Address)));
    const auto address = connection::dottedAddress(host);
    if (!address || static_cast<std::size_t>(address->size()) > kMaxAddressChars)
        return {0, false};
    const std::string user(device.UserName, ::strnlen(device.UserName, sizeof device.UserName));
    const std::string password(device.Password, ::strnlen(device.Password, sizeof device.Password));
    return {static_cast<long>(KOSTRA_LoginEx(address->constData(), device.Port, user.c_str(),
                password.c_str(), &info, KOSTRA_LOGIN_NORMAL, &error)),
        true};
}

} // namespace

DeviceUpgrades::~DeviceUpgrades() { CloseUpgradeHandle(); }

void DeviceUpgrades::notify(long deviceId, long upgrade, int value, int state, int error)
{
    Logic_Msg msg = toApplication(LogicMsgId::UpgradeProgress, deviceId);
    msg.nParam1 = m_kind.load();
    msg.nParam2 = value;
    msg.nParam3 = state;
    msg.nParam4 = error;
    msg.lParam1 = upgrade;
    send(m_module, msg);
}

int DeviceUpgrades::start(const Logic_Msg& msg)
{
    const int kind = msg.nParam2;
    m_kind = kind;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    CDataCenter& data = *CDataCenter::Instance();
    std::optional<Tarn_DeviceInfo> device = data.DevcInfoCopy(deviceId);
    if (!device) {
        // A batch goes on past a device it does not know: the item reports
        // its own kind as failed. Another kind keeps its marker.
        Logic_Msg unknown = toApplication(LogicMsgId::UpgradeProgress, deviceId);
        unknown.nParam1 = kind == kUpgradeBatchItem ? kind : kUnknownDeviceKind;
        unknown.nParam4 = kind == kUpgradeBatchItem ? TARN_CLIENT_ERROR_PARAM : 0;
        unknown.lParam1 = kNoUpgradeHandle;
        send(m_module, unknown);
        return 0;
    }
    if (device->LoginID < 1) {
        notify(deviceId, kNoUpgradeHandle, 0, kUpgradeEnded, TARN_CLIENT_ERROR_PARAM);
        return 0;
    }
    const UpgradeLogin login = loginFor(*device);
    if (device->LoginType == Tarn_LoginByCloudSerial)
        data.ChangeDevcInfo(deviceId, [&](Tarn_DeviceInfo& d) { d.SocketKind = device->SocketKind; });
    if (!login.resolved) {
        data.ChangeDevcInfo(deviceId, [](Tarn_DeviceInfo& d) { d.LastError = kUnresolvedAddress; });
        // Reported, so that a batch goes on past it.
        notify(deviceId, kNoUpgradeHandle, 0, kUpgradeEnded, TARN_CLIENT_ERROR_PARAM);
        return 0;
    }
    if (login.handle <= 0) {
        notify(deviceId, kNoUpgradeHandle, 0, kUpgradeEnded, TARN_CLIENT_ERROR_PARAM);
        return 0;
    }
    data.ChangeDevcInfo(deviceId, [&](Tarn_DeviceInfo& d) { d.UpgradeLoginID = login.handle; });
    const std::string path(msg.szData, ::strnlen(msg.szData, kMaxPathBytes));
    long upgrade = 0;
    {
        // Held from before the transfer is queued until "started" is sent:
        // every callback of the transfer takes the lock first, so none of its
        // steps, nor a final state of a transfer that fails at once, reaches
        // the host before "started".
        std::lock_guard lock(m_mutex);
        if (kind == kUpgradeLocal || kind == kUpgradeBatchItem)
            upgrade = static_cast<long>(
                KOSTRA_Upgrade(login.handle, path.c_str(), 0, &UpgradeDataCallBack, this));
        else if (kind == kUpgradeCloud)
            upgrade = static_cast<long>(
                KOSTRA_Upgrade_Cloud(login.handle, path.c_str(), 0, &UpgradeDataCallBack, this));
        if (upgrade > 0) {
            m_logins[upgrade] = login.handle;
            notify(deviceId, upgrade, 0, kUpgradeStarted, TARN_CLIENT_ERROR_PARAM);
            return 0;
        }
    }
    const int error = KOSTRA_GetLastError();
    qCDebug(lcLogic).nospace() << "____KOSTRA_Upgrade Failed lHandle_____" << upgrade
                               << "_______lRet_________" << error;
    data.ChangeDevcInfo(deviceId, [](Tarn_DeviceInfo& d) { d.UpgradeLoginID = 0; });
    KOSTRA_Logout(login.handle);
    notify(deviceId, kNoUpgradeHandle, 0, kUpgradeEnded, error);
    return 0;
}

void DeviceUpgrades::UpgradeDataCallBack(long login, long upgrade, int total, int sent, void* user)
{
    if (login < 1 || user == nullptr)
        return;
    static_cast<DeviceUpgrades*>(user)->progress(login, upgrade, total, sent);
}

bool DeviceUpgrades::held(long upgrade)
{
    std::lock_guard lock(m_mutex);
    return m_logins.count(upgrade) != 0;
}

void DeviceUpgrades::progress(long login, long upgrade, int total, int sent)
{
    // An upgrade already finished or closed reports nothing more; the lock
    // also waits for start() to have announced this one.
    if (!held(upgrade))
        return;
    const int state = KOSTRA_GetUpgradeState(upgrade);
    qCDebug(lcLogic).noquote() << QString(
        "Upgrade  nStatus:%1   lUpgradechannel:%2  nTotalSize:%3  nSendSize:%4")
                                      .arg(state)
                                      .arg(upgrade)
                                      .arg(total)
                                      .arg(sent);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopyOf(
        CDataCenter::Instance()->GetDevcInfobyUpgradeLoginID(login));
    const long deviceId = device ? static_cast<long>(device->ID) : 0;
    const auto report = [&](int value, int reported, int error) {
        if (device)
            notify(deviceId, upgrade, value, reported, error);
    };
    const auto failed = [&](int reason) {
        if (total == 0)
            qCDebug(lcLogic).noquote() << QString("Upgrade Failed :%1").arg(reason);
        finish(upgrade);
        report(0, kUpgradeEnded, reason);
    };
    if (state == KOSTRA_UPGRADE_DONE) {
        finish(upgrade);
        report(kFullValue, kUpgradeFinished, 0);
    } else if (state == KOSTRA_UPGRADE_RUNNING) {
        if (sent == -2)
            report(0, kUpgradeEnded, 0);
        else if (sent == KOSTRA_UPGRADE_SENT_ALL)
            report(kFullValue, kUpgradeSent, 0);
        else if (total == -2)
            report(sent, kUpgradeStage, 0);
        else if (total == 0)
            failed(sent);
        else if (total == KOSTRA_UPGRADE_WRITING)
            report(sent, kUpgradeWriting, 0);
        else if (total > 0)
            report(static_cast<int>(static_cast<double>(sent) / total * 100.0), kUpgradeProgress, 0);
    } else if (state == KOSTRA_UPGRADE_FAILED) {
        if (sent == -2)
            report(0, kUpgradeEnded, 0);
        else
            failed(sent);
    }
}

void DeviceUpgrades::finish(long upgrade)
{
    long login = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_logins.find(upgrade);
        if (it == m_logins.end())
            return;
        login = it->second;
        m_logins.erase(it);
    }
    // From inside the upgrade's own callback: the SDK does not wait for it.
    if (upgrade > 0)
        KOSTRA_CloseUpgradeHandle(upgrade);
    CDataCenter& data = *CDataCenter::Instance();
    if (const std::optional<Tarn_DeviceInfo> device
        = data.DevcInfoCopyOf(data.GetDevcInfobyUpgradeLoginID(login))) {
        // Only while the record still names this login: a new upgrade may have started.
        data.ChangeDevcInfo(static_cast<long>(device->ID), [login](Tarn_DeviceInfo& d) {
            if (d.UpgradeLoginID == login)
                d.UpgradeLoginID = 0;
        });
    }
    KOSTRA_Logout(login);
}

void DeviceUpgrades::CloseUpgradeHandle()
{
    std::map<long, long> held;
    {
        std::lock_guard lock(m_mutex);
        held = m_logins;
    }
    for (const auto& [upgrade, login] : held)
        finish(upgrade);
}

} // namespace tarn::configure
