// The typed members that first ask the device's capability flags.

#include "Global/DataCenter.h"
#include "TarnErrors.h"
#include "connection/ConfigSessionCopies.h"
#include "connection/DeviceConfigSession.h"
#include "connection/SessionDeviceLink.h"
#include "connection/SocketInterFace.h"

#include <cstring>

using tarn::config::readThroughCopy;
using tarn::config::translate;

namespace {

constexpr int kDeviceWide = -1;
constexpr long kOemStatusConfig = 275;

// Alarm-output modes that the switch toggles between.
constexpr std::int32_t kOutputAuto = 1;
constexpr std::int32_t kOutputManualOn = 2;

bool flagSet(const tagTarn_SystemFunction& flags, Tarn_SystemFunctionFlag flag)
{
    return flags.flag[flag] != 0;
}

} // namespace

int CDeviceConfigSession::GetSysFunction(int channel, tagTarn_SystemFunction* record)
{
    return readThroughCopy(record,
        [&](tagTarn_SystemFunction* copy) { return Praxen_GetSystemFunction(copy, deviceKey(), channel); });
}

int CDeviceConfigSession::GetDevRegion(int channel, tagTarn_MotionDetectConfig* record)
{
    tagTarn_SystemFunction flags{};
    const int result = GetSysFunction(channel, &flags);
    if (result < 0)
        return result;
    if (!flagSet(flags, Tarn_SysFunc_HumanDection) || flagSet(flags, Tarn_SysFunc_PEAInHumanPed))
        return -1;
    return GetAlarmMotionDetectConfig(channel, record);
}

int CDeviceConfigSession::DeviceAlarmOut(tagTarn_AlarmOutputConfig* record)
{
    tagTarn_SystemFunction flags{};
    const int result = GetSysFunction(kDeviceWide, &flags);
    if (result < 0)
        return result;
    if (!flagSet(flags, Tarn_SysFunc_AlarmConfig))
        return TARN_CLIENT_ERROR_NOT_SUPPORT;
    if (record == nullptr)
        return 0;
    // The device decides what the output list holds; the caller names one entry of it.
    if (record->output < 0 || static_cast<std::size_t>(record->output) >= kTarnAlarmOutputCount)
        return TARN_CLIENT_ERROR_PARAM;
    tagTarn_AlarmOutputConfig current{};
    const int read = Praxen_GetAlarmOutConfigInfo(&current, deviceKey());
    if (read < 0)
        return translate(read);
    auto& entry = current.entry[record->output];
    entry.mode = entry.mode == kOutputAuto ? kOutputManualOn : kOutputAuto;
    entry.value = 0;
    return translate(Praxen_SaveAlarmOutConfigInfo(&current, deviceKey()));
}

int CDeviceConfigSession::GetOemDeviceStatusInfo()
{
    tagTarn_SystemFunction flags{};
    const int result = GetSysFunction(kDeviceWide, &flags);
    const auto link = tarn::config::sessionDeviceLink(devId);
    if (!link || result < 0 || !flagSet(flags, Tarn_SysFunc_SupportDeviceInfoNew))
        return 0;
    unsigned char block[kTarnDeviceStatusBlockSize] = {};
    unsigned long returned = 0;
    const long read = link->connection->GetDevConfig(link->login, devId, kOemStatusConfig, kDeviceWide,
        reinterpret_cast<char*>(block), sizeof block, returned, 0);
    if (read > 0) {
        const bool known = CDataCenter::Instance()->ChangeDevcInfo(devId, [&block](Tarn_DeviceInfo& device) {
            if (device.StatusBlock == nullptr)
                device.StatusBlock = new unsigned char[kTarnDeviceStatusBlockSize]();
            std::memcpy(device.StatusBlock, block, sizeof block);
        });
        if (!known)
            return 0;
    }
    return static_cast<int>(read);
}
