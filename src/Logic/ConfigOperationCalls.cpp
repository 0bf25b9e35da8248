#include "Logic/ConfigOperationCalls.h"

#include "Logic/ConfigTransferCalls.h"

#include "Global/DataCenter.h"
#include "Logic/ConfigureMdl.h"
#include "TarnErrors.h"
#include "connection/DeviceConfigSession.h"
#include "connection/SessionDeviceLink.h"
#include "connection/SocketInterFace.h"
#include "connection/WholeConfigRead.h"

#include <chrono>

namespace tarn::configure {
namespace {

using config::ConfigOp;

template <class Record> Record* as(const ConfigCall& call) { return static_cast<Record*>(call.record); }

// ----- Operations the module carries out itself -----

constexpr int kDeviceWide = -1;
constexpr int kTranslated = 0;
constexpr int kRaw = 1;
constexpr int kEveryProtocol = -1;

// Device configuration by number into the caller's buffer: 1 when the
// device answered, else 0.
int deviceConfigRead(ConfigCall& call)
{
    const auto link = config::sessionDeviceLink(call.deviceId);
    if (!link)
        return 0;
    const long result = config::readWholeConfig(*link->connection, link->login, call.deviceId,
        call.row.deviceConfig, kDeviceWide, static_cast<char*>(call.record), call.bytes, kTranslated);
    return result > 0 ? 1 : 0;
}

int deviceConfigWrite(ConfigCall& call)
{
    const auto link = config::sessionDeviceLink(call.deviceId);
    if (!link)
        return TARN_CLIENT_ERROR_NOT_SUPPORT;
    return link->connection->SetDevConfig(link->login, call.deviceId, call.row.deviceConfig, call.channel,
        static_cast<char*>(call.record), call.bytes, kTranslated);
}

// Registration with the DDNS server: the device's own result, reported
// after the device has had time to reach the server (less when it
// answered at once that it cannot).
bool registrationRefusedAtOnce(int result)
{
    return result == 601 || result == 908 || result == 909 || result == 910;
}

int ddnsRegistration(ConfigCall& call)
{
    using namespace std::chrono_literals;
    const auto link = config::sessionDeviceLink(call.deviceId);
    if (!link)
        return TARN_CLIENT_ERROR_NOT_SUPPORT;
    auto* record = as<tagTarn_DDNSServerConfig>(call);
    const int result = link->connection->SetDevConfig(link->login, call.deviceId, call.row.deviceConfig,
        kDeviceWide, reinterpret_cast<char*>(record->settings), sizeof record->settings, kRaw);
    call.module.pause(registrationRefusedAtOnce(result) ? 3000ms : 8000ms);
    return result;
}

int notSupported(ConfigCall& call)
{
    return CDataCenter::Instance()->GetDevcInfo(call.deviceId) != nullptr ? TARN_CLIENT_ERROR_NOT_SUPPORT : 0;
}

// ----- Session members that differ from the plain pattern -----

int rtspPart(ConfigCall& call)
{
    return call.session.SetNetRTSPConfig(&as<tagTarn_NetworkConfig>(call)->RTSP);
}

// Auto-maintenance, then the upgrade settings into its tail; the first
// failure wins.
int autoMaintainWithUpgrade(ConfigCall& call)
{
    auto* record = as<tagTarn_AutoMaintainConfigInfo>(call);
    const int first = call.session.GetAutoMaintainConfig(record);
    return first > 0 ? call.session.GetUpgradeConfig(&record->upgrade) : first;
}

int alarmInputRead(ConfigCall& call)
{
    return call.session.GetAlarmInputConfig(call.channel, call.extra, as<tagTarn_AlarmInputConfig>(call));
}

int alarmInputWrite(ConfigCall& call)
{
    return call.session.SetAlarmInputConfig(call.channel, 0, as<tagTarn_AlarmInputConfig>(call));
}

// The caller's buffer must hold what the protocol's search writes.
int digitalChannelSearch(ConfigCall& call)
{
    constexpr std::size_t kFoundDeviceBytes = sizeof(tagTarn_NetworkCommon) * kTarnNetworkCommonCount;
    const bool everyProtocol = call.extra == kEveryProtocol;
    if (call.bytes < (everyProtocol ? kFoundDeviceBytes : sizeof(tagTarn_NetDevList)))
        return TARN_CLIENT_ERROR_PARAM;
    if (everyProtocol)
        return call.session.SearchDigitalChannelDevices(as<tagTarn_NetworkCommon>(call));
    return call.session.SearchDigitalChannelDevicesByProtocol(as<tagTarn_NetDevList>(call), call.extra);
}

int decoderStatus(ConfigCall& call)
{
    return call.session.GetNetDecorderChnStatusConfig(as<tagTarn_NetDecorderChnStatusAll>(call), nullptr);
}

#define TARN_DEVICE_GET(get, Record)                                                                         \
    {                                                                                                        \
        ConfigOp::get, [](ConfigCall& c) { return c.session.get(as<Record>(c)); }                            \
    }
#define TARN_CHANNEL_GET(get, Record)                                                                        \
    {                                                                                                        \
        ConfigOp::get, [](ConfigCall& c) { return c.session.get(c.channel, as<Record>(c)); }                 \
    }

#define TARN_DEVICE_PAIR(get, set, Record, ...) TARN_DEVICE_GET(get, Record), TARN_DEVICE_GET(set, Record),
#define TARN_CHANNEL_PAIR(get, set, Record, ...) TARN_CHANNEL_GET(get, Record), TARN_CHANNEL_GET(set, Record),
#define TARN_DEVICE_ONE(member, Record, ...) TARN_DEVICE_GET(member, Record),
#define TARN_CHANNEL_ONE(member, Record, ...) TARN_CHANNEL_GET(member, Record),

// Rows written out come before the generated ones and take their place.
const InvokerRow kInvokers[] = {TARN_DEVICE_GET(GetNetDDNSConfig, tagTarn_DDNSServerConfig),
    TARN_DEVICE_GET(SetNetDDNSConfig, tagTarn_DDNSServerConfig),
    TARN_DEVICE_GET(GetSystemConfig, tagTarn_GeneralConfig),
    TARN_DEVICE_GET(SetSystemConfig, tagTarn_GeneralConfig),
    TARN_DEVICE_GET(GetStorageInfo, tagTarn_DeviceStorageInfo),
    TARN_DEVICE_GET(SetDiskCtlInfo, tagTarn_DeviceStorageInfo),
    TARN_DEVICE_GET(GetResumeDefaultConfig, tagTarn_ResumeDefaultConfig),
    TARN_DEVICE_GET(SetResumeDefaultConfig, tagTarn_ResumeDefaultConfig),
    TARN_DEVICE_GET(GetDigitalChannelConfig, tagTarn_DigitalChannelConfig),
    TARN_DEVICE_GET(SetDigitalChannelConfig, tagTarn_DigitalChannelConfig),
    TARN_DEVICE_GET(GetPTZConfig, tagTarn_PTZConfig), TARN_CHANNEL_GET(SetPTZConfig, tagTarn_PTZConfig),
    TARN_DEVICE_GET(SetModifyPasswordInfo, tagTarn_ConfigModifyPassword),
    TARN_DEVICE_GET(SetDeleteUserInfo, tagTarn_DeviceUserInfo),
    TARN_DEVICE_GET(SetDeleteGroupInfo, tagTarn_UserGroupInfo),
    TARN_DEVICE_GET(SearchWifiDevices, tagTarn_NetWifiDeviceAll),
    TARN_DEVICE_GET(DeviceAlarmOut, tagTarn_AlarmOutputConfig),
    TARN_CHANNEL_GET(GetSysFunction, tagTarn_SystemFunction),
    TARN_CHANNEL_GET(GetEncodeConfig, tagTarn_EncodeMediaConfig),
    TARN_CHANNEL_GET(SetEncodeConfig, tagTarn_EncodeMediaConfig),
    TARN_CHANNEL_GET(GetEncodeOutputModecConfig, tagTarn_OUTPUT_MODE_CONFIG_INFO),
    TARN_CHANNEL_GET(SetEncodeOutputModeConfig, tagTarn_OUTPUT_MODE_CONFIG_INFO),
    TARN_CHANNEL_GET(GetDevVideoColor, tagTarn_VideoColorConfig),
    TARN_CHANNEL_GET(SetDevVideoColor, tagTarn_VideoColorConfig),
    TARN_CHANNEL_GET(GetDevRegion, tagTarn_MotionDetectConfig),
    {ConfigOp::GetAutoMaintainConfig, autoMaintainWithUpgrade}, {ConfigOp::SetNetRTSPConfig, rtspPart},
    {ConfigOp::GetAlarmInputConfig, alarmInputRead}, {ConfigOp::SetAlarmInputConfig, alarmInputWrite},
    {ConfigOp::SearchDigitalChannelDevices, digitalChannelSearch},
    {ConfigOp::GetNetDecorderChnStatusConfig, decoderStatus}, {ConfigOp::DeviceConfigRead, deviceConfigRead},
    {ConfigOp::DeviceConfigWrite, deviceConfigWrite}, {ConfigOp::DdnsRegistration, ddnsRegistration},
    {ConfigOp::NotSupported, notSupported},
    // Generated from the session's member lists.
    TARN_SESSION_DEVICE_RECORDS(TARN_DEVICE_PAIR) TARN_SESSION_CHANNEL_RECORDS(TARN_CHANNEL_PAIR)
        TARN_SESSION_DEVICE_READS(TARN_DEVICE_ONE) TARN_SESSION_DEVICE_WRITES(TARN_DEVICE_ONE)
            TARN_SESSION_NET_SERVICES(TARN_DEVICE_PAIR) TARN_SESSION_NET_ACTIONS(TARN_DEVICE_ONE)
                TARN_SESSION_USER_CHANGES(TARN_DEVICE_ONE) TARN_SESSION_BINARY_READS(TARN_CHANNEL_ONE)
                    TARN_SESSION_BINARY_WRITES(TARN_CHANNEL_ONE)};

#undef TARN_DEVICE_GET
#undef TARN_CHANNEL_GET
#undef TARN_DEVICE_PAIR
#undef TARN_CHANNEL_PAIR
#undef TARN_DEVICE_ONE
#undef TARN_CHANNEL_ONE

} // namespace

ConfigInvoke findInvoker(ConfigOp op)
{
    for (const std::span<const InvokerRow> rows :
        {std::span<const InvokerRow>(kInvokers), transferInvokers()}) {
        for (const InvokerRow& row : rows) {
            if (row.op == op)
                return row.invoke;
        }
    }
    return nullptr;
}

} // namespace tarn::configure
