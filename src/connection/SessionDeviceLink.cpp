#include "connection/SessionDeviceLink.h"

#include "Global/DataCenter.h"
#include "connection/SocketInterFace.h"

namespace tarn::config {

std::optional<SessionDeviceLink> sessionDeviceLink(long deviceId)
{
    const std::optional<Tarn_DeviceInfo> record = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    if (!record)
        return std::nullopt;
    ISocketInterFace* connection
        = ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(record->DeviceType),
            static_cast<tagTarn_DeviceVendor>(record->Vendor));
    if (connection == nullptr)
        return std::nullopt;
    return SessionDeviceLink{deviceId, static_cast<long>(record->LoginID), connection};
}

} // namespace tarn::config
