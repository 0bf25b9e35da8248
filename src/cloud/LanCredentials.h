#pragma once

// The default credentials that a device's search answer may carry, encrypted
// under a key made of the answer's own fields (lan_credential_key).

#include "api/TarnLan.h"

#include <json/value.h>

#include <string>
#include <string_view>

// Longest Base64-decoded credential text that is accepted.
inline constexpr std::size_t kLanCredentialBytesMax = 64;

// Decodes `text` as standard Base64 (at most 64 bytes) and decrypts it with
// AES-128-CBC under `key`, starting from a copy of `iv`. `out` receives the
// bytes up to the first zero byte (no padding is removed). False, with `out`
// untouched, for bad Base64, too many bytes or a length that is no multiple
// of 16.
bool DecryptData(std::string_view text, std::string& out, const unsigned char* iv, const unsigned char* key);

// Fills `DefaultUser` and `DefaultPassword` of `record` from the answer's
// "RandomAcc" (or else "RandomUser") member; `record`'s SN, OtherFunction and
// BuildDate must already be filled. Credentials that cannot be read leave
// both empty.
void fillDefaultCredentials(tagTarn_NetworkCommon_V2& record, const Json::Value& device);
