#pragma once

// The flip and mirror a PTZ document ("Uart.PTZControlCmd") gives a channel,
// from the device's answer and from the host's own document alike.

#include <json/value.h>

#include <cstdint>
#include <optional>

namespace tarn::config {

struct PtzFlags {
    std::uint8_t flip = 0;
    std::uint8_t mirror = 0;
};

// "FlipOperation" and "MirrorOperation": absent or null is off, a boolean or
// an integer says it. Nothing when either has another type (a JSON error),
// or when the document is no object.
std::optional<PtzFlags> readPtzFlags(const Json::Value& document);

} // namespace tarn::config
