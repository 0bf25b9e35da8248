#pragma once

// Reading the JSON text of a LAN message, for the library and the simulated
// devices alike (C++ only). Anyone on the LAN can send anything, so the
// reading never throws and bounds its nesting.

#include "JsonRead.h"

#include <optional>
#include <string_view>

// Deeper than any message of a device; bounds the reader's recursion.
inline constexpr int kLanJsonMaxNesting = 16;

// The JSON object of `text`; nothing when it is no object or cannot be read.
inline std::optional<Json::Value> lanParseObject(std::string_view text)
{
    return tarn::json::parseObject(text, {.nestingLimit = kLanJsonMaxNesting, .rejectTrailing = false});
}
