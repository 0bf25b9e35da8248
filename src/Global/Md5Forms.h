#pragma once

#include "api/TarnExport.h"

// Short texts derived from MD5 digests. Every `text` is read up to its
// terminator. Each routine may run on any thread and keeps no state.

// Length of MD5Encrypt's form.
constexpr int kMd5PasswordChars = 8;

// The 8-character password form: for i = 0 to 7, c = (d[2i] + d[2i+1]) mod 62
// of the digest d, written as "0"-"9", "A"-"Z", "a"-"z" for c = 0 to 61.
// Writes exactly 8 characters and no terminator; nothing for a null pointer.
void MD5Encrypt(signed char* out, const unsigned char* text);

// Hex forms of the digest d, each followed by a terminator (out holds 33
// bytes for the full forms, 17 for the middle ones). Any other mode, or a null
// pointer, writes nothing.
enum Md5HexMode : int {
    Md5HexMiddleLower = 0, // d[4] to d[11], 16 lower-case digits
    Md5HexMiddleUpper = 1, // the same in upper case
    Md5HexFullLower = 2,   // all 16 bytes, 32 lower-case digits
    Md5HexFullUpper = 3,   // the same in upper case
};
void MD5EncryptV2(signed char* out, const unsigned char* text, int mode);

// A numeric code of `length` decimal digits derived from `seed`: the digits of
// MD5Encrypt(seed) in order, then those of MD5Encrypt of that form, and so on
// until `length` digits are written. Writes no terminator and nothing for a
// length of 0 or less. Returns `out`, or null when `out` or `seed` is null.
// Runs in time proportional to `length`.
TARN_EXPORT signed char* SuperPasswd(signed char* out, int length, const char* seed);
