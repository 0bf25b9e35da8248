// Device control and talk.
#include "TarnControl.h"
#include "TarnErrors.h"

#include "ApiSupport.h"
#include "Global/DataCenter.h"
#include "Handler/DevCtrlHandle.h"
#include "Handler/MonitorHandle.h"
#include "decode/DecodeManager.h"

namespace {

// Runs a request of the device-control handler when the library runs.
template <typename Request> int whenStarted(Request request)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    request(*CDevCtrlHandle::Instance());
    return TARN_CLIENT_OK;
}

} // namespace

TARN_API int Tarn_Client_RebootDevice(long device)
{
    return whenStarted([&](CDevCtrlHandle& handle) { handle.Reboot(device); });
}

TARN_API int Tarn_Client_SycDeviceTime(long device)
{
    return whenStarted([&](CDevCtrlHandle& handle) { handle.SynTime(device); });
}

TARN_API int Tarn_Client_ClearDevLog(const QString& name)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopyOf(
        CDataCenter::Instance()->GetDevcInfo(name.toLocal8Bit().constData()));
    if (!device)
        return 0;
    CDevCtrlHandle::Instance()->ClearLog(static_cast<long>(device->ID));
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_SendPTZCtrl(long device, int channel, int command, int a, int b)
{
    return whenStarted([&](CDevCtrlHandle& handle) { handle.SendPTZCtrl(device, channel, command, a, b); });
}

TARN_API int Tarn_Client_StartTalk(long device, int channel)
{
    return whenStarted([&](CDevCtrlHandle& handle) { handle.StartTalk(device, channel); });
}

TARN_API int Tarn_Client_StopTalk(long device, int channel)
{
    return whenStarted([&](CDevCtrlHandle& handle) { handle.StopTalk(device, channel); });
}

TARN_API int Tarn_CLient_OpenAudioRecord(
    void (*callback)(unsigned char* data, unsigned long length, void* user), long bitsPerSample,
    long samplesPerSecond, long length, long reserved, void* user, int vendor)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CDecodeManager::Instance()->OpenAudioRecord(callback, bitsPerSample, samplesPerSecond, length,
        reserved, user, static_cast<tagTarn_DeviceVendor>(vendor));
}

TARN_API int Tarn_CLient_CloseAudioRecord(int vendor)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CDecodeManager::Instance()->CloseAudioRecord(static_cast<tagTarn_DeviceVendor>(vendor)) ? 1 : 0;
}

TARN_API int Tarn_CLient_InputAudioData(int port, unsigned char* data, unsigned long length)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CDecodeManager::Instance()->InputAudioData(port, data, length) ? 1 : 0;
}

TARN_API int Tarn_Client_OpenTalk(int port, bool open)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CDecodeManager& manager = *CDecodeManager::Instance();
    const bool done
        = open ? manager.OpenTalkPort(port, Tarn_Vendor_Own) : manager.CloseTalkPort(port, Tarn_Vendor_Own);
    return done ? 1 : 0;
}

TARN_API int Tarn_Client_DeviceLoginOrLogout(long device, bool login)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (login)
        CMonitorHandle::Instance()->LoginDevice(device);
    else
        CMonitorHandle::Instance()->ManualLogoutDevice(device);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_DeviceReconnect(long device)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CMonitorHandle::Instance()->ReconnectDevice(device);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_SendPTZCommand(int window, int command, int param, int value)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CMonitorHandle::Instance()->SendPTZCOmmand(window, command, param, value);
    return TARN_CLIENT_OK;
}
