#pragma once

// The device's capability list ("SystemFunction") as the 243 flags of
// tagTarn_SystemFunction. No state; any thread.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarn::config {

// Flag i is the boolean at `key` of the capability list's `section`.
struct SystemFunctionKey {
    std::string_view key;
    std::string_view section; // "" for the flag that comes from elsewhere
};
std::span<const SystemFunctionKey> systemFunctionKeys();

// Sets every flag from the capability object: its key's boolean, 0 when
// the key is absent, 1 for an absent "SupportConnMulti" (devices that
// predate the key all take several connections). Flag 237 is not read
// here. False when a section or a key has the wrong type; the flags read
// before it are kept.
bool readSystemFunction(const Json::Value& capabilities, std::uint8_t* flags);

// Flag 237 comes from device configuration 184: values 1 and 2 set it, any
// other value clears it, and a failed read (result below 1) leaves it.
inline constexpr long kExtRecordConfig = 184;
void applyExtRecord(int readResult, std::int32_t value, std::uint8_t* flags);

} // namespace tarn::config
