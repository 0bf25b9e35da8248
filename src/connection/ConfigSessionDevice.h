#pragma once

// What the configuration session's JSON and file operations share: the
// device's login read from the data store, and the SDK's document calls.

#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tarn::config {

// The fields of the device record these operations use, copied so that no
// pointer into the data store's cache outlives the lookup.
struct SessionDevice {
    std::int64_t login = 0;
    int analogChannels = 0;
    int digitalChannels = 0;
    int deviceType = 0;
};

// Nothing when the data store lacks the device.
std::optional<SessionDevice> sessionDevice(long devId);

// SDK commands of the device's JSON documents.
enum DocumentCommand : int {
    kDocumentStore = 1040,
    kDocumentFetch = 1042,
    kAbilityFetch = 1360,
    kCameraAbilityFetch = 1362,
    kFileOperation = 3500,
    kCameraControl = 4010,
};

// The device's document of file transfers.
inline constexpr const char* kFileOperationName = "OPFile";

// Stores `document` under `name`; the SDK's result.
int storeDocument(
    std::int64_t login, const char* name, int command, int channel, const Json::Value& document, int waitMs);

// Fetches the payload of the document `name` (its member of that name); nothing
// when the call fails or the reply does not parse or is no success.
std::optional<Json::Value> fetchPayload(
    std::int64_t login, const char* name, int command, int channel, int waitMs);

} // namespace tarn::config
