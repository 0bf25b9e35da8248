// Operations on a logged-in device: live streams, alarms, the clock, P2P
// state, reboot and log clearing.

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "api/TarnErrors.h"
#include "connection/DeviceClock.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <cstring>
#include <ctime>

using tarn::connection::write_log;

namespace {

constexpr long kTimeZoneCommand = 165;
constexpr unsigned long kTimeZoneBytes = 8;
constexpr long kLocationCommand = 18;
constexpr long kUtcClockCommand = 244;
constexpr int kDeviceChannel = -1;
constexpr int kControlWaitMs = 4000;

void printAndLog(const QString& line)
{
    qCDebug(lcDevice) << line;
    write_log(line);
}

} // namespace

long CVeskConnect::ConnectChanel(
    long login, long channel, int stream, void*, int* error, __Real_Func::Callback callback, void* user)
{
    qCDebug(lcDevice) << "Start RealPlay before";
    KOSTRA_CLIENTINFO client{};
    client.nChannel = static_cast<int32_t>(channel);
    client.nStream = stream;
    const int64_t handle = KOSTRA_RealPlay(login, &client);
    if (handle < 1) {
        const int sdkError = KOSTRA_GetLastError();
        if (error)
            *error = sdkError;
        printAndLog(QStringLiteral("Start RealPlay Error,loginhandle = %1 channel = %2 error = %3")
                        .arg(login)
                        .arg(channel)
                        .arg(sdkError));
        return static_cast<long>(handle);
    }
    printAndLog(QStringLiteral("Start RealPlay OK,loginhandle=%1, channel=%2,stream = %3\n")
                    .arg(login)
                    .arg(channel)
                    .arg(stream));
    if (CDataCenter::Instance()->makeKeyFrame()) {
        KOSTRA_MakeKeyFrame(login, static_cast<int>(channel), stream);
        qCDebug(lcDevice) << "KOSTRA_MakeKeyFrame " << login << " nChannel " << channel;
    }
    // The receiver is in place before the SDK starts the stream.
    AddRealFuncByHandle(static_cast<long>(handle), {callback, user});
    KOSTRA_SetRealDataCallBack(handle, &CVeskConnect::realDataTrampoline, this);
    return static_cast<long>(handle);
}

long CVeskConnect::GetConnectType(long, long realHandle, int kind)
{
    return KOSTRA_GetP2PConnectType(realHandle, kind);
}

int CVeskConnect::DisconnectChannel(long realHandle, long, long, int)
{
    std::lock_guard lock(m_loginMutex);
    qCDebug(lcDevice) << "KOSTRA_StopRealPlay before";
    KOSTRA_DelRealDataCallBack(realHandle);
    qCDebug(lcDevice) << "KOSTRA_StopRealPlay after ";
    qCDebug(lcDevice) << "KOSTRA_StopRealPlay before";
    const bool stopped = KOSTRA_StopRealPlay(realHandle) != 0;
    qCDebug(lcDevice) << "KOSTRA_StopRealPlay after " << (stopped ? "true" : "false");
    DelRealFuncByHandle(realHandle);
    return stopped ? 1 : 0;
}

long CVeskConnect::MakeKeyFrame(long login, int channel, int stream)
{
    return KOSTRA_MakeKeyFrame(login, channel, stream);
}

long CVeskConnect::SetAlarmEnable(long login, bool enable)
{
    if (enable)
        return KOSTRA_SetupAlarmChan(login) != 0 ? 1 : 0;
    return KOSTRA_CloseAlarmChan(login);
}

long CVeskConnect::QueryP2PDevState(const char* serials, P2PStateCallback callback, void* user)
{
    {
        std::lock_guard lock(m_callbackMutex);
        m_p2pState = {callback, user};
    }
    return KOSTRA_QueryP2PState(serials ? serials : "", &CVeskConnect::p2pStateTrampoline, this);
}

long CVeskConnect::RebootDevice(long login)
{
    return KOSTRA_ControlDVR(login, KOSTRA_CONTROL_REBOOT, kControlWaitMs);
}

long CVeskConnect::ClearDevLog(long login)
{
    return KOSTRA_ControlDVR(login, KOSTRA_CONTROL_CLEAR_LOG, kControlWaitMs);
}

long CVeskConnect::SynDeviceTime(long login)
{
    std::int32_t timeZone[kTimeZoneBytes / sizeof(std::int32_t)] = {};
    unsigned long returned = 0;
    if (GetDevConfig(login, 0, kTimeZoneCommand, kDeviceChannel, reinterpret_cast<char*>(timeZone),
            sizeof timeZone, returned, 0)
        != TARN_CLIENT_OK)
        return 0;
    const long now = static_cast<long>(std::time(nullptr));
    const int localOffset = tarn::connection::localOffsetMinutes(now);
    tarn::connection::LocationRecord location{};
    if (GetDevConfig(
            login, 0, kLocationCommand, kDeviceChannel, location.data(), location.size(), returned, 0)
        != TARN_CLIENT_OK)
        return 0;
    const tarn::connection::DeviceClockPlan plan
        = tarn::connection::planDeviceClock(timeZone[0], localOffset, location, now);
    if (plan.localTime) {
        SDK_SYSTEM_TIME time{};
        static_assert(sizeof time == sizeof plan.time);
        std::memcpy(&time, plan.time.data(), sizeof time);
        return KOSTRA_SetSystemDateTime(login, &time) != 0 ? 1 : 0;
    }
    char bytes[sizeof plan.time];
    std::memcpy(bytes, plan.time.data(), sizeof bytes);
    return SetDevConfig(login, 0, kUtcClockCommand, kDeviceChannel, bytes, sizeof bytes, 0) == TARN_CLIENT_OK
        ? 1
        : 0;
}
