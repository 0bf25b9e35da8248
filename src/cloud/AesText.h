#pragma once

#include <string>

namespace PELL_QUENDO {

// AES-128-ECB of `plain` with PKCS#7 padding (a whole block of 16s when the
// length is already a multiple of 16), under the first 16 bytes of `key`
// filled up with zero bytes. Uses the process-wide key schedule: the caller
// keeps other key set-ups out until it returns.
std::string aesEcbPkcs7(const std::string& plain, const std::string& key);

// The same, written as upper-case hex digits (32 per block).
std::string aesEncryptHex(const std::string& plain, const std::string& key);

// The same, as standard Base64 of the whole ciphertext.
std::string aesEncryptBase64Text(const std::string& plain, const std::string& key);

} // namespace PELL_QUENDO
