// The typed members that make more than one library call.

#include "connection/ConfigSessionCopies.h"
#include "connection/DeviceConfigSession.h"

using tarn::config::bothOrFirstFailure;
using tarn::config::readThroughCopy;
using tarn::config::translate;
using tarn::config::writeThroughCopy;

namespace {

// Net services of the DDNS record.
constexpr int kDdnsServerList = 1001; // the count and the list
constexpr int kDdnsSettings = 2;

static_assert(sizeof(tagTarn_GeneralConfig) == sizeof(GENERAL_CONFIG_INFO));

} // namespace

int CDeviceConfigSession::GetEncodeOutputModecConfig(int channel, tagTarn_OUTPUT_MODE_CONFIG_INFO* record)
{
    return readThroughCopy(record, [&](tagTarn_OUTPUT_MODE_CONFIG_INFO* copy) {
        return bothOrFirstFailure([&] { return Praxen_GetDisplayConfigInfo(copy, channel, deviceKey()); },
            [&] {
                return Praxen_GetGeneralConfigInfo(
                    reinterpret_cast<GENERAL_CONFIG_INFO*>(&copy->general), deviceKey());
            });
    });
}

int CDeviceConfigSession::SetEncodeOutputModeConfig(int channel, tagTarn_OUTPUT_MODE_CONFIG_INFO* record)
{
    return writeThroughCopy(record, [&](tagTarn_OUTPUT_MODE_CONFIG_INFO* copy) {
        return Praxen_SaveDisplayConfigInfo(copy, channel, deviceKey());
    });
}

int CDeviceConfigSession::GetNetDDNSConfig(tagTarn_DDNSServerConfig* record)
{
    return readThroughCopy(record, [&](tagTarn_DDNSServerConfig* copy) {
        return bothOrFirstFailure(
            [&] { return Praxen_GetNetServiceConfigInfo(copy, kDdnsServerList, deviceKey()); },
            [&] { return Praxen_GetNetServiceConfigInfo(copy->settings, kDdnsSettings, deviceKey()); });
    });
}

int CDeviceConfigSession::SetNetDDNSConfig(tagTarn_DDNSServerConfig* record)
{
    return writeThroughCopy(record, [&](tagTarn_DDNSServerConfig* copy) {
        return Praxen_SaveNetServiceConfigInfo(copy->settings, kDdnsSettings, deviceKey());
    });
}

int CDeviceConfigSession::GetSystemConfig(tagTarn_GeneralConfig* record)
{
    return readThroughCopy(record, [&](tagTarn_GeneralConfig* copy) {
        return Praxen_GetGeneralConfigInfo(reinterpret_cast<GENERAL_CONFIG_INFO*>(copy), deviceKey());
    });
}

int CDeviceConfigSession::SetSystemConfig(tagTarn_GeneralConfig* record)
{
    return writeThroughCopy(record, [&](tagTarn_GeneralConfig* copy) {
        return Praxen_SaveGeneralConfigInfo(reinterpret_cast<GENERAL_CONFIG_INFO*>(copy), deviceKey());
    });
}

int CDeviceConfigSession::GetStorageInfo(tagTarn_DeviceStorageInfo* record)
{
    if (record == nullptr)
        return -1;
    auto copy = Tarn_NewConfigRecord<tagTarn_DeviceStorageInfo>();
    const int result = Praxen_GetDiskInfo(copy.get(), deviceKey());
    if (result > 0)
        *record = *copy;
    return translate(result);
}

int CDeviceConfigSession::SetDiskCtlInfo(tagTarn_DeviceStorageInfo* record)
{
    return writeThroughCopy(
        record, [&](tagTarn_DeviceStorageInfo* copy) { return Praxen_SetDiskCtlInfo(copy, deviceKey()); });
}

int CDeviceConfigSession::GetUpgradeConfig(tagTarn_UpgradeConfig* record)
{
    return readThroughCopy(
        record, [&](tagTarn_UpgradeConfig* copy) { return Praxen_GetUpgradeConfigInfo(copy, deviceKey()); });
}
