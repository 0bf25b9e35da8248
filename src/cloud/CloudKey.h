#pragma once

#include <optional>
#include <string>

// The cloud key printed on a device: its serial, an underscore, its MAC.
struct CloudKey {
    std::string serial;
    std::string mac;
};

// Each part of a cloud key fits a 32-byte field with its terminator.
inline constexpr std::size_t kCloudKeyPartMaxChars = 31;

// Splits at the first underscore. Nothing for a null key, a missing or empty
// part, or a part longer than kCloudKeyPartMaxChars: a cut serial or MAC would
// name another device.
std::optional<CloudKey> parseCloudKey(const char* key);
