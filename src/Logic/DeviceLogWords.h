#pragma once

// The classification of a device's log items: each type word the devices
// write gives a kind, a sub-code and the two texts the host shows.

#include "Global/DeviceLogInfo.h"

#include <string_view>

namespace tarn::configure {

// Text limits of the host record, terminator included.
inline constexpr std::size_t kLogText1Bytes = sizeof(tagTarn_LogInfo::szText1);
inline constexpr std::size_t kLogText2Bytes = sizeof(tagTarn_LogInfo::szText2);

// Fills kind, sub-code and texts of `record` from a device item's type
// word and data text. The data is text, never a format: "%" is dropped
// from it before it is read. Texts are cut within their fields.
void classifyLogItem(std::string_view type, std::string_view data, tagTarn_LogInfo& record);

} // namespace tarn::configure
