// Device logs and firmware upgrades.

#include "TarnDeviceInfo.h"
#include "TarnErrors.h"

#include "Global/DataCenter.h"
#include "Handler/ConfigureHandle.h"
#include "api/ApiSupport.h"
#include "connection/SocketInterFace.h"

namespace {

constexpr int kAccepted = 0;

// The device of that name when the device SDK serves it; 0 otherwise.
long ownDeviceNamed(const QString& name)
{
    const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfo(name.toLocal8Bit().constData());
    return device != nullptr && isSdkVendor(device->Vendor) ? static_cast<long>(device->ID) : 0;
}

} // namespace

TARN_API int Tarn_Client_QueryDeviceLogInfo(const QString& name, int a, int b, long begin, long end, int page)
{
    const tarn::api::Call call;
    const long device = call ? ownDeviceNamed(name) : 0;
    if (device == 0)
        return TARN_CLIENT_ERROR_PARAM;
    CConfigureHandle::Instance()->queryDeviceLogInfo(device, a, b, begin, end, page);
    return kAccepted;
}

TARN_API int Tarn_Client_ExportDeviceLogInfo(
    const QString& name, int a, int b, long begin, long end, void* callback, void* user)
{
    const tarn::api::Call call;
    const long device = call ? ownDeviceNamed(name) : 0;
    if (device == 0)
        return TARN_CLIENT_ERROR_PARAM;
    CConfigureHandle::Instance()->exportDeviceLogInfo(device, a, b, begin, end, callback, user);
    return kAccepted;
}

TARN_API int Tarn_Client_StartDeviceUpgrade(long device, const char* file, int type, int kind)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->startDeviceUpgrade(device, file, type, kind);
}

TARN_API int Tarn_Client_StartDeviceBatchUpgrade(const char* file, int type, long* devices, int count)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CConfigureHandle::Instance()->startDeviceBatchUpgrade(file, type, devices, count);
}
