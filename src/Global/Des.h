#pragma once

#include "api/TarnExport.h"

// DES and two-key triple DES (FIPS 46-3) over whole 8-byte blocks, ECB.
// The key schedule lives on the caller's stack: calls may overlap freely.

constexpr int kDesRounds = 16;
constexpr int kDesSubKeyBits = 48;
constexpr int kDesHalfBits = 32;
constexpr int kDesBlockBytes = 8;

// Encrypts (DesEncrypt) or decrypts (DesDecrypt) (length + 7) / 8 blocks of
// `in` into `out`; both buffers hold that many whole blocks and may be the
// same. The key is zero-padded to 16 bytes, a longer one cut to 16. A key of
// at most 8 bytes gives single DES; a longer one triple DES with K1 = bytes
// 0 to 7 and K2 = bytes 8 to 15, enciphering E(K1) D(K2) E(K1).
// False for a null pointer, a length of 0 or less, or a negative key length.
TARN_EXPORT bool DesEncrypt(char* out, const char* in, long length, const char* key, int keyLength);
TARN_EXPORT bool DesDecrypt(char* out, const char* in, long length, const char* key, int keyLength);

// One block through the sixteen rounds of the given sub-keys.
void DES(char* out, const char* in, const bool subKeys[kDesRounds][kDesSubKeyBits], bool decrypt);
// The sixteen sub-keys of an 8-byte key (parity bits ignored).
void SetSubKey(bool subKeys[kDesRounds][kDesSubKeyBits], const char* key);
// The round function: `in` becomes P(S(E(in) xor subKey)).
void F_func(bool in[kDesHalfBits], const bool subKey[kDesSubKeyBits]);
