#pragma once

#include "api/TarnExport.h"

#include <array>
#include <cstddef>

// AES with a 128-bit key, block by block (ECB), over one key schedule shared
// by the whole process. A key set-up and the blocks processed under it form
// one unit: an AES_Init from any thread in between makes the remaining blocks
// use the other key, so callers that share the process with other users of
// these functions hold their own lock across set-up and use.

namespace AES_API {

inline constexpr std::size_t kBlockBytes = 16;
inline constexpr std::size_t kKeyBytes = 16;
inline constexpr std::size_t kRounds = 10;
inline constexpr std::size_t kRoundKeyTableBytes = kBlockBytes * (kRounds + 1);

extern const std::array<unsigned char, 256> SBox;
extern const std::array<unsigned char, 256> InvSBox;

// The eleven round keys of the last AES_Init, round key 0 first; all zero
// until the first AES_Init.
extern std::array<unsigned char, kRoundKeyTableBytes> g_roundKeyTable;

} // namespace AES_API

// Expands exactly 16 key bytes into the process-wide round-key table.
TARN_API void AES_Init(const unsigned char* key);

// Copies `length` bytes from `in` to `out` (unless they are the same buffer)
// and encrypts each whole 16-byte block of `out` in place; trailing bytes stay
// as copied, so a length below 16 only copies.
TARN_API void AES_Encrypt(const unsigned char* in, unsigned char* out, unsigned int length);

// The inverse: note the destination comes first. Same copy and block rules.
TARN_API void AES_Decrypt(unsigned char* out, const unsigned char* in, unsigned int length);
