#pragma once

// The device's answer to a file announcement ("OPFile").

#include <json/value.h>

#include <cstdint>

namespace tarn::config {

// The size the device announced for the file it prepared: "OPFile" then
// "FileSize" of a successful answer. -1 when the answer says none: a failure,
// a member missing, of the wrong type or negative.
std::int64_t announcedFileSize(const Json::Value& answer);

} // namespace tarn::config
