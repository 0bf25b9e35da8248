#include "storage/DeviceStore.h"

#include "storage/StoreErrors.h"
#include "storage/TextFields.h"

#include <array>

using namespace tarn::storage;

namespace {

// A key "<cloud serial>_<MAC>" of at most this many characters.
constexpr int kMaxSerialMacKeyLength = 38;

// Vendors served by the maker's own device SDK.
constexpr std::array kOwnVendors{0, 8, 9, 10};
constexpr int kOtherMakerVendor = 7;

bool isOwnVendor(int vendor)
{
    return std::find(kOwnVendors.begin(), kOwnVendors.end(), vendor) != kOwnVendors.end();
}

} // namespace

Tarn_DeviceInfo* CDeviceInfoManager::findDevice(const std::function<bool(const Tarn_DeviceInfo&)>& predicate)
{
    return m_devices.findIf(predicate);
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfo(long id) { return m_devices.find(id); }

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByName(const QString& name)
{
    return findDevice([&](const Tarn_DeviceInfo& d) { return fieldText(d.Name) == name; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByNameAndId(const QString& name, long id)
{
    return findDevice([&](const Tarn_DeviceInfo& d) { return d.ID == id && fieldText(d.Name) == name; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByIPAndPort(const QString& address, int port)
{
    return findDevice(
        [&](const Tarn_DeviceInfo& d) { return d.Port == port && fieldText(d.Address) == address; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByIP(const QString& address)
{
    return findDevice([&](const Tarn_DeviceInfo& d) { return fieldText(d.Address) == address; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByCloudID(const QString& cloudId, int loginType)
{
    return findDevice([&](const Tarn_DeviceInfo& d) {
        return d.LoginType == loginType && fieldText(d.CloudID) == cloudId;
    });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByID(const QString& serialAndMac)
{
    if (serialAndMac.size() > kMaxSerialMacKeyLength)
        return nullptr;
    const QByteArray key = serialAndMac.toLocal8Bit();
    const int split = key.indexOf('_');
    if (split < 1)
        return nullptr;
    const QByteArray serial = key.left(split);
    QByteArray mac = key.mid(split + 1);
    for (int i = 0; i < mac.size(); ++i) {
        if (QChar::isSpace(static_cast<uchar>(mac[i]))) {
            mac.truncate(i);
            break;
        }
    }
    if (mac.isEmpty())
        return nullptr;
    return findDevice([&](const Tarn_DeviceInfo& d) {
        return fieldBytes(d.CloudID) == serial && fieldBytes(d.MAC) == mac;
    });
}

Tarn_DeviceInfo* CDeviceInfoManager::getVeskDeviceInfoByLoginID(long loginId)
{
    return findDevice(
        [&](const Tarn_DeviceInfo& d) { return d.LoginID == loginId && isOwnVendor(d.Vendor); });
}

Tarn_DeviceInfo* CDeviceInfoManager::getYuShiDeviceInfoByLoginID(long loginId)
{
    return findDevice(
        [&](const Tarn_DeviceInfo& d) { return d.LoginID == loginId && d.Vendor == kOtherMakerVendor; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByLoginID(long loginId)
{
    return findDevice([&](const Tarn_DeviceInfo& d) { return d.LoginID == loginId; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByUpgradeLoginID(long loginId)
{
    return findDevice([&](const Tarn_DeviceInfo& d) { return d.UpgradeLoginID == loginId; });
}

Tarn_DeviceInfo* CDeviceInfoManager::getDeviceInfoByIndex(int n)
{
    return n < 0 ? nullptr : m_devices.at(static_cast<std::size_t>(n));
}

int CDeviceInfoManager::deviceIndex(long id) { return m_devices.indexOf(id); }

int CDeviceInfoManager::deviceCount() const { return static_cast<int>(m_devices.size()); }

std::vector<Tarn_DeviceInfo> CDeviceInfoManager::devices() const { return m_devices.copies(); }

Tarn_DeviceInfo* CDeviceInfoManager::GetFirstDevInfo()
{
    auto lock = m_devices.lock();
    writeStoreLog(QStringLiteral("Get first device info, device count = %1").arg(m_devices.size()));
    return m_devices.first();
}

Tarn_DeviceInfo* CDeviceInfoManager::GetNextDevInfo() { return m_devices.next(); }
