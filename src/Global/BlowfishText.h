#pragma once

#include "Global/AppConfig.h"

#include <string>
#include <string_view>

// The hex-text Blowfish form of a text, under one of the configured keys.
//
// Encrypting: the text is zero-padded to L = (length + 8) rounded down to a
// multiple of 8 bytes (so there is always at least one zero byte), enciphered
// block by block (ECB) and appended to `hexOut` as 2 x L upper-case digits.
// Reading: the hex text must hold a positive multiple of 8 bytes; the text is
// the deciphered bytes up to the first zero byte.
//
// Both fail (false, output untouched) when the key setting is not 16 hex
// digits; reading also fails for a malformed hex text.
bool encryptBlowfishText(std::string_view text, tarn::AppSetting key, std::string& hexOut);
bool decryptBlowfishText(std::string_view hex, tarn::AppSetting key, std::string& textOut);

// The number of hex digits that encryptBlowfishText writes for a text of
// `length` bytes.
std::size_t blowfishHexLength(std::size_t length);
