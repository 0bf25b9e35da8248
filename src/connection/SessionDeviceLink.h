#pragma once

// What a session member needs of its device to call the connection object
// directly: copied out of the data store so that no pointer into its cache
// is kept.

#include <optional>

class ISocketInterFace;

namespace tarn::config {

struct SessionDeviceLink {
    long deviceId = 0;
    long login = 0;
    ISocketInterFace* connection = nullptr;
};

// The device's login handle and connection object; nothing when the data
// store lacks the device or the factory has no object for its vendor.
std::optional<SessionDeviceLink> sessionDeviceLink(long deviceId);

} // namespace tarn::config
