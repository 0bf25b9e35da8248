#pragma once

// Challenge and response of a login. The device sends a random nonce; the
// client answers with HMAC-SHA256 keyed by SHA-256 of the password over the
// user name and both nonces, so the password itself never travels and an
// answer cannot be replayed to another challenge.

#include <cstddef>
#include <string>

namespace quendo::wire {

inline constexpr std::size_t kNonceBytes = 16;
inline constexpr std::size_t kProofBytes = 32;

// Bytes from the kernel's random source; empty when it fails.
std::string randomBytes(std::size_t count);

std::string toHex(const std::string& bytes);
// False unless text is exactly `bytes` bytes in lowercase or uppercase hex.
bool fromHex(const std::string& text, std::size_t bytes, std::string& out);

std::string passwordKey(const std::string& password);
std::string loginProof(const std::string& key, const std::string& user, const std::string& deviceNonce,
    const std::string& clientNonce);

// Compares without leaking where the first difference lies.
bool equalInConstantTime(const std::string& a, const std::string& b);

} // namespace quendo::wire
