// The typed members that make more than one library call.

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "connection/ConfigSessionCopies.h"
#include "connection/DeviceConfigSession.h"

#include <cstring>
#include <memory>
#include <string>

using tarn::config::bothOrFirstFailure;
using tarn::config::readThroughCopy;
using tarn::config::translate;
using tarn::config::writeThroughCopy;

namespace {

// Net services of the DDNS record.
constexpr int kDdnsServerList = 1001; // the count and the list
constexpr int kDdnsSettings = 2;

static_assert(sizeof(tagTarn_GeneralConfig) == sizeof(GENERAL_CONFIG_INFO));

// A user or group name read within its field: a name that fills it has no
// terminator and is cut there.
std::string boundedName(const char (&field)[kTarnDeviceUserNameSize])
{
    return std::string(field, ::strnlen(field, sizeof field));
}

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

namespace {

constexpr int kRestartingServices = -4; // a restore the device finishes by restarting its services
constexpr int kInputFailed = -1;

// The general settings a record read depends on; the result is not used.
void readGeneralFirst(unsigned long device)
{
    auto scratch = std::make_unique<GENERAL_CONFIG_INFO>();
    Praxen_GetGeneralConfigInfo(scratch.get(), device);
}

static_assert(sizeof(tagTarn_DigitalChannelConfig) == sizeof(DIGIT_CHANNEL_CONFIG_INFO));

} // namespace

int CDeviceConfigSession::GetEncodeConfig(int channel, tagTarn_EncodeMediaConfig* record)
{
    if (record == nullptr)
        return -1;
    readGeneralFirst(deviceKey());
    return readThroughCopy(record, [&](tagTarn_EncodeMediaConfig* copy) {
        return Praxen_GetEncodeConfigInfo(copy, channel, deviceKey());
    });
}

int CDeviceConfigSession::SetEncodeConfig(int channel, tagTarn_EncodeMediaConfig* record)
{
    return writeThroughCopy(record, [&](tagTarn_EncodeMediaConfig* copy) {
        return Praxen_SaveEncodeConfigInfo(copy, channel, deviceKey());
    });
}

int CDeviceConfigSession::GetDigitalChannelConfig(tagTarn_DigitalChannelConfig* record)
{
    if (record == nullptr)
        return -1;
    readGeneralFirst(deviceKey());
    return readThroughCopy(record, [&](tagTarn_DigitalChannelConfig* copy) {
        return Praxen_GetDigChannelInfo(reinterpret_cast<DIGIT_CHANNEL_CONFIG_INFO*>(copy), deviceKey());
    });
}

int CDeviceConfigSession::SetDigitalChannelConfig(tagTarn_DigitalChannelConfig* record)
{
    return writeThroughCopy(record, [&](tagTarn_DigitalChannelConfig* copy) {
        return Praxen_SaveDigChannelInfo(reinterpret_cast<DIGIT_CHANNEL_CONFIG_INFO*>(copy), deviceKey());
    });
}

int CDeviceConfigSession::GetPTZConfig(tagTarn_PTZConfig* record)
{
    return readThroughCopy(
        record, [&](tagTarn_PTZConfig* copy) { return Praxen_GetPTZConfigInfo(copy, deviceKey()); });
}

int CDeviceConfigSession::SetPTZConfig(int channel, tagTarn_PTZConfig* record)
{
    return writeThroughCopy(record,
        [&](tagTarn_PTZConfig* copy) { return Praxen_SavePTZConfigInfo(copy, channel, deviceKey()); });
}

int CDeviceConfigSession::GetAlarmInputConfig(int channel, int input, tagTarn_AlarmInputConfig* record)
{
    if (record == nullptr)
        return -1;
    auto copy = Tarn_NewConfigRecord<tagTarn_AlarmInputConfig>();
    const int result
        = Praxen_GetAlarmInConfigInfo(copy.get(), static_cast<unsigned short>(input), channel, deviceKey());
    *record = *copy;
    return result == kInputFailed ? kInputFailed : translate(result);
}

int CDeviceConfigSession::SetAlarmInputConfig(int channel, int input, tagTarn_AlarmInputConfig* record)
{
    return writeThroughCopy(record, [&](tagTarn_AlarmInputConfig* copy) {
        return Praxen_SaveAlarmInConfigInfo(copy, static_cast<unsigned short>(input), channel, deviceKey());
    });
}

int CDeviceConfigSession::GetResumeDefaultConfig(tagTarn_ResumeDefaultConfig* record)
{
    return readThroughCopy(record,
        [&](tagTarn_ResumeDefaultConfig* copy) { return Praxen_GetDefaultSetInfo(copy, deviceKey()); });
}

int CDeviceConfigSession::SetResumeDefaultConfig(tagTarn_ResumeDefaultConfig* record)
{
    const int result = writeThroughCopy(
        record, [&](tagTarn_ResumeDefaultConfig* copy) { return Praxen_ResumeDefault(copy, deviceKey()); });
    return result == kRestartingServices ? 1 : result;
}

int CDeviceConfigSession::SetModifyPasswordInfo(tagTarn_ConfigModifyPassword* record)
{
    static_assert(sizeof(tagTarn_ConfigModifyPassword) == sizeof(PRAXEN_MODIFY_PASSWORD));
    if (record == nullptr)
        return -1;
    PRAXEN_MODIFY_PASSWORD change;
    std::memcpy(&change, record, sizeof change);
    const int result = Praxen_ModifyPassword(change, deviceKey());
    qCDebug(lcDevice) << "Modify Password:" << result;
    return translate(result);
}

int CDeviceConfigSession::SetDeleteUserInfo(tagTarn_DeviceUserInfo* record)
{
    if (record == nullptr)
        return -1;
    return translate(Praxen_DeleteUserInfo(boundedName(record->name).c_str(), deviceKey()));
}

int CDeviceConfigSession::SetDeleteGroupInfo(tagTarn_UserGroupInfo* record)
{
    if (record == nullptr)
        return -1;
    return translate(Praxen_DeleteGroupInfo(boundedName(record->name).c_str(), deviceKey()));
}

int CDeviceConfigSession::SearchWifiDevices(tagTarn_NetWifiDeviceAll* record)
{
    if (record == nullptr)
        return -1;
    auto copy = std::make_unique<tagTarn_NetWifiDeviceAll>(*record);
    const int result = Praxen_SearchWifiDevices(copy.get(), deviceKey());
    *record = *copy;
    return translate(result);
}

int CDeviceConfigSession::SearchDigitalChannelDevices(tagTarn_NetworkCommon* devices)
{
    constexpr int kEveryProtocol = -1;
    if (devices == nullptr)
        return -1;
    return translate(Praxen_SearchLocalDeviceList(devices, kEveryProtocol, deviceKey()));
}

int CDeviceConfigSession::SearchDigitalChannelDevicesByProtocol(tagTarn_NetDevList* list, int protocol)
{
    if (list == nullptr)
        return -1;
    return translate(Praxen_SearchDeviceList(list, protocol, deviceKey()));
}

int CDeviceConfigSession::GetEncodeConfigBitRateValue(
    tagTarn_EncodeMediaConfig* record, int channel, int stream, int* table)
{
    return Praxen_GetCodeStreamValue(record, channel, stream, table, deviceKey());
}

int CDeviceConfigSession::GetEncodeConfigFrameChanged(
    tagTarn_EncodeMediaConfig* record, int channel, const void* format, int stream, int* table)
{
    if (record == nullptr || format == nullptr)
        return -1;
    PRAXEN_VIDEO_FORMAT value;
    std::memcpy(&value, format, sizeof value);
    return Praxen_FrameChange(record, channel, value, stream, table, deviceKey());
}

int CDeviceConfigSession::GetChannelNameByDevice(tarTarn_ChannelNames* record)
{
    if (record == nullptr)
        return -1;
    std::memset(record, 0, sizeof *record);
    return translate(Praxen_GetChannelName(record, deviceKey()));
}

int CDeviceConfigSession::GetNetDecorderChnStatusConfig(
    tagTarn_NetDecorderChnStatusAll* record, tarTarn_ChannelNames*)
{
    if (CDataCenter::Instance()->GetDevcInfo(devId) == nullptr)
        return 0;
    return readThroughCopy(record, [&](tagTarn_NetDecorderChnStatusAll* copy) {
        return Praxen_GetDecorderChannelState(copy, deviceKey());
    });
}
