// Adding, changing and removing devices.
#include "TarnDevices.h"

#include "ApiSupport.h"
#include "CloudAccount.h"
#include "Global/AppConfig.h"
#include "Global/DataCenter.h"
#include "Global/DeviceKey.h"
#include "TarnInit.h"

#include <cstring>
#include <optional>

using tarn::api::CloudAccount;
using tarn::api::cloudAccountLoggedIn;
using tarn::api::copyText;
using tarn::storage::fieldBytes;
using tarn::storage::setField;

namespace {

// Vendor whose analog channel count and device type the host gives.
constexpr int kVendorWithChannelCount = 1;

CDataCenter* dataStore() { return CDataCenter::Instance(); }

bool listIsFull() { return dataStore()->GetDevCount() >= kTarnMaxDevices; }

// A new record with the name (the fallback when null), the user ("admin"
// when null) and the password (when given).
Tarn_DeviceInfo newDevice(const char* name, const char* fallbackName, const char* user, const char* password)
{
    Tarn_DeviceInfo device = Tarn_NewDeviceInfo();
    copyText(device.Name, name ? name : fallbackName);
    if (user)
        copyText(device.UserName, user);
    if (password)
        copyText(device.Password, password);
    return device;
}

// The cloud account's copy of a new device: the cloud learns it by serial,
// with the deployment's device address and the record's port and login.
CloudAddDeviceInfo cloudAddition(const Tarn_DeviceInfo& device)
{
    CloudAddDeviceInfo addition{};
    setField(addition.serial, fieldBytes(device.CloudID));
    setField(addition.name, fieldBytes(device.Name));
    setField(addition.address, tarn::appSetting(tarn::AppSetting::CloudAddAddress));
    setField(addition.port, QByteArray::number(device.Port));
    setField(addition.userName, fieldBytes(device.UserName));
    setField(addition.password, fieldBytes(device.Password));
    return addition;
}

// The cloud's copy of a changed device, named by its stored serial.
CloudDeviceEntry cloudChange(const QByteArray& storedSerial, const Tarn_DeviceInfo& values)
{
    CloudDeviceEntry entry{};
    setField(entry.serial, storedSerial);
    setField(entry.name, fieldBytes(values.Name));
    setField(entry.userName, fieldBytes(values.UserName));
    setField(entry.password, fieldBytes(values.Password));
    return entry;
}

// Whether another device than `id` has the name. The cloud is asked only for
// a change the list will take too, so that the two stay alike.
bool nameTakenByOther(const char (&name)[64], std::int64_t id)
{
    const std::optional<Tarn_DeviceInfo> named
        = dataStore()->DevcInfoCopyOf(dataStore()->GetDevcInfo(fieldBytes(name).constData()));
    return named && named->ID != id;
}

} // namespace

TARN_API long Tarn_Client_AddDeviceByIP(const char* address, int port, const char* user, const char* password,
    int vendor, const char* name, long group, int analogChannels, int deviceType, int mode)
{
    const tarn::api::Call call;
    if (!call || !address)
        return TARN_CLIENT_ERROR_PARAM;
    if (listIsFull())
        return TARN_CLIENT_ERROR_DEVICE_FULL;
    Tarn_DeviceInfo device = newDevice(name, address, user, password);
    device.LoginType = std::strchr(address, ':') ? Tarn_LoginByIPv6Address : Tarn_LoginByAddress;
    device.Port = port;
    device.Vendor = vendor;
    if (vendor == kVendorWithChannelCount) {
        device.AnalogChan = analogChannels;
        device.DeviceType = deviceType;
    }
    copyText(device.Address, address);
    device.GroupID = group;
    Tarn_LanDeviceInfo found{};
    const int lan = mode != CDataCenter::AddUnchecked
        ? dataStore()->FindLocalDeviceByIP(address, &found)
        : dataStore()->FindLocalDeviceByIpEnableSameIp(address, &found);
    if (lan == 1) {
        setField(device.MAC, fieldBytes(found.MAC));
        setField(device.CloudID, fieldBytes(found.SN));
    }
    return dataStore()->AddDevInfo(&device, mode);
}

TARN_API long Tarn_Client_AddDeviceByID(const char* key, const char* user, const char* password, int vendor,
    const char* name, long group, int alarmInputs)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (listIsFull())
        return TARN_CLIENT_ERROR_DEVICE_FULL;
    const std::optional<tarn::DeviceKey> parts = tarn::splitDeviceKey(key);
    if (!parts)
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_DeviceInfo device = newDevice(name, parts->serial.constData(), user, password);
    copyText(device.CloudID, parts->serial.constData());
    device.LoginType = Tarn_LoginByCloudSerial;
    device.AlarmInputChan = alarmInputs;
    device.Vendor = vendor;
    if (cloudAccountLoggedIn()) {
        if (nameTakenByOther(device.Name, 0))
            return TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST;
        const int added = CloudAccount::instance().addDevice(cloudAddition(device));
        if (added <= 0)
            return ParseCloudError(added);
    }
    Tarn_LanDeviceInfo found{};
    if (dataStore()->FindLocalDevice(key, &found) == 1) {
        setField(device.Address, fieldBytes(found.HostIP));
        device.Port = found.TCPPort;
        copyText(device.MAC, parts->mac.constData());
        device.LoginType = Tarn_LoginByCloudSerialOnLan;
    }
    device.GroupID = group;
    return dataStore()->AddDevInfo(&device, CDataCenter::AddChecked);
}

TARN_API long Tarn_Client_AddDeviceByUUID(
    const char* uuid, const char* user, const char* password, int, const char* name, long group)
{
    const tarn::api::Call call;
    if (!call || !uuid)
        return TARN_CLIENT_ERROR_PARAM;
    if (listIsFull())
        return TARN_CLIENT_ERROR_DEVICE_FULL;
    Tarn_DeviceInfo device = newDevice(name, uuid, user, password);
    copyText(device.CloudID, uuid);
    device.LoginType = Tarn_LoginByUuid;
    device.GroupID = group;
    return dataStore()->AddDevInfo(&device, CDataCenter::AddChecked);
}

TARN_API int Tarn_Client_EditDevice(long id, const Tarn_DeviceInfo* values)
{
    const tarn::api::Call call;
    if (!call || !values)
        return TARN_CLIENT_ERROR_PARAM;
    const std::optional<Tarn_DeviceInfo> cached = dataStore()->DevcInfoCopy(id);
    if (!cached)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    Tarn_DeviceInfo device = *cached;
    if (std::strncmp(values->Address, device.Address, sizeof device.Address) != 0) {
        const std::optional<Tarn_DeviceInfo> taken = dataStore()->DevcInfoCopyOf(
            dataStore()->GetDevcInfobyIPAndPort(fieldBytes(values->Address).constData(), values->Port));
        if (taken && taken->ID != id)
            return TARN_CLIENT_ERROR_DEVICE_IPHASEXIST;
    }
    const QByteArray storedSerial = fieldBytes(device.CloudID);
    setField(device.UserName, fieldBytes(values->UserName));
    setField(device.Password, fieldBytes(values->Password));
    setField(device.Name, fieldBytes(values->Name));
    setField(device.Address, fieldBytes(values->Address));
    setField(device.CloudID, fieldBytes(values->CloudID));
    device.LoginType = values->LoginType;
    device.Port = values->Port;
    device.AlarmInputChan = values->AlarmInputChan;
    device.GroupID = values->GroupID;
    device.Vendor = values->Vendor;
    if (cloudAccountLoggedIn() && device.LoginType != Tarn_LoginByUuid) {
        if (nameTakenByOther(device.Name, id))
            return TARN_CLIENT_ERROR_PARAM;
        device.GroupID = kTarnDefaultGroupId;
        const int changed = CloudAccount::instance().changeDevice(cloudChange(storedSerial, device));
        if (changed <= 0)
            return tarn::api::cloudChangeRefusal(changed);
    }
    return dataStore()->EditDevInfo(id, &device);
}

TARN_API int Tarn_Client_EditDeviceByID(
    const char* key, const char* user, const char* password, const char* name)
{
    const tarn::api::Call call;
    if (!call || !key || !user || !password || !name)
        return TARN_CLIENT_ERROR_PARAM;
    const std::optional<Tarn_DeviceInfo> cached
        = dataStore()->DevcInfoCopyOf(dataStore()->GetDevcInfobyID(key));
    if (!cached)
        return 0;
    Tarn_DeviceInfo device = *cached;
    copyText(device.UserName, user);
    copyText(device.Password, password);
    copyText(device.Name, name);
    const int saved = dataStore()->EditDevInfo(static_cast<long>(device.ID), &device);
    return saved == 0 ? 1 : saved;
}

TARN_API int Tarn_Client_RemoveDevice(long id)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (cloudAccountLoggedIn()) {
        const std::optional<Tarn_DeviceInfo> cached = dataStore()->DevcInfoCopy(id);
        if (!cached)
            return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
        const int removed = CloudAccount::instance().deleteDevice(fieldBytes(cached->CloudID));
        if (removed <= 0)
            return tarn::api::cloudChangeRefusal(removed);
    }
    return dataStore()->RemoveDevice(id);
}

TARN_API int Tarn_Client_RemoveDeviceByID(const char* key)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->RemoveDeviceByID(key);
}

TARN_API int Tarn_Client_RemoveAllDevice(void)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    dataStore()->RemoveAllDevice();
    return TARN_CLIENT_OK;
}
