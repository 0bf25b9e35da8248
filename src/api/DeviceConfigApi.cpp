// Device configuration by type number and by command number.
#include "TarnDeviceConfig.h"
#include "TarnErrors.h"

#include "Global/DataCenter.h"
#include "Handler/ConfigureHandle.h"
#include "api/ApiSupport.h"
#include "connection/SocketInterFace.h"

namespace {

constexpr int kQueued = 1;
constexpr int kChannel0 = 0;

// The stored device of an index with its connection; the failure result otherwise.
struct IndexedDevice {
    long login = 0;
    ISocketInterFace* connection = nullptr;
    int failure = 0;
};

IndexedDevice deviceAt(int index)
{
    const std::optional<Tarn_DeviceInfo> device
        = CDataCenter::Instance()->DevcInfoCopyOf(CDataCenter::Instance()->GetDevcInfoByIndex(index));
    if (!device)
        return {0, nullptr, TARN_CLIENT_ERROR_DEVICE_NOTEXIST};
    ISocketInterFace* connection = ISocketInterFace::CreateObject(
        Tarn_DeviceCamera, static_cast<tagTarn_DeviceVendor>(device->Vendor));
    if (connection == nullptr)
        return {0, nullptr, 0};
    if (device->LoginID < 1)
        return {0, nullptr, TARN_CLIENT_ERROR_NOT_LOGIN};
    return {static_cast<long>(device->LoginID), connection, 0};
}

} // namespace

TARN_API int Tarn_Client_GetDeviceConfig(
    long device, int channel, int type, char* buffer, int size, int extra)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->getDeviceConfig(device, channel, type, buffer, size, extra);
    return kQueued;
}

TARN_API int Tarn_Client_SetDeviceConfig(long device, int channel, int type, char* buffer, int size)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->setDeviceConfig(device, channel, type, buffer, size);
    return kQueued;
}

TARN_API int Tarn_Client_GetDeviceConfig_V2(
    long device, int channel, int type, char* buffer, int size, int extra)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->getDeviceConfig_V2(device, channel, type, buffer, size, extra);
}

TARN_API int Tarn_Client_SetDeviceConfig_V2(long device, int channel, int type, char* buffer, int size)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->setDeviceConfig_V2(device, channel, type, buffer, size);
}

TARN_API int Tarn_Client_GetDeviceEncodeConfigBitRateValue(
    long device, int, char* encode, int channel, int stream, int* out)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->getDeviceConfigEncodeBitRateValue(device, encode, channel, stream, out);
    return kQueued;
}

TARN_API int Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
    long device, int, char* encode, int channel, char* format, int value, int* out)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->getDeviceConfigEncodeBitRateValueByFrameChanged(
        device, encode, channel, format, value, out);
    return kQueued;
}

TARN_API int Tarn_Client_GetChannelName(long device, char* buffer)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->getChannelNameByDevice(device, buffer);
    return kQueued;
}

TARN_API int Tarn_Client_GetDecoderStatus(long device, char* buffer)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CConfigureHandle::Instance()->getDecoderStatusByDevice(device, buffer);
    return kQueued;
}

TARN_API int Tarn_Client_GetOemDeviceStatusInfo(long device)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->getOemDeviceStatusInfo(device);
}

TARN_API int Tarn_Client_GetDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->getDeviceConfigByFunction(
        device, channel, type, buffer, size, extra, function);
}

TARN_API int Tarn_Client_SetDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->setDeviceConfigByFunction(
        device, channel, type, buffer, size, extra, function);
}

TARN_API int Tarn_Client_SetFishEyeMode(long device, int a, int b)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->setFishEyeMode(device, a, b);
}

TARN_API int Tarn_Client_DevGetConfig(int index, int command, char* buffer, int size)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (buffer == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const IndexedDevice device = deviceAt(index);
    if (device.connection == nullptr)
        return device.failure;
    unsigned long returned = 0;
    return static_cast<int>(device.connection->GetDevConfig(device.login, 0, command, kChannel0, buffer,
        static_cast<unsigned long>(size > 0 ? size : 0), returned, 0));
}

TARN_API int Tarn_Client_DevSetConfig(int index, int command, char* buffer, int size)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const IndexedDevice device = deviceAt(index);
    if (device.connection == nullptr)
        return device.failure;
    return device.connection->SetDevConfig(
        device.login, 0, command, kChannel0, buffer, static_cast<unsigned long>(size > 0 ? size : 0), 0);
}
