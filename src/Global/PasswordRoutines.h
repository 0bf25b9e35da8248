#pragma once

// The forms in which the library stores or sends passwords. Each routine may
// run on any thread and keeps no state between calls.
//
// Keys: the three Blowfish keys are settings of config.ini (AppConfig.h);
// their defaults keep stored passwords readable. `keyFlag` true selects the
// device-password key, false the second key; the user forms use the
// user-password key. A key setting that is not 16 hex digits makes every form
// that needs it fail.
//
// Limits: a routine that writes into a caller's buffer is told its size, and
// fails, writing nothing, when the result and its terminator do not fit. The
// three-argument forms take the size from an array field.

#include "Global/BlowFish.h"
#include "Global/Des.h"
#include "Global/HexText.h"
#include "Global/Md5.h"
#include "Global/Md5Forms.h"
#include "Global/SecurityCode.h"

#include <cstddef>
#include <string>

// --- Blowfish hex-text forms -------------------------------------------------
//
// A text of n bytes is zero-padded to L = (n + 8) rounded down to a multiple
// of 8 and stored as 2 x L upper-case hex digits: "" and 1 to 7 bytes give 16
// digits, 8 to 15 bytes give 32.

// Appends the hex form of `in` to `out`. False only for a bad key setting.
bool EncryptString(const std::string& in, std::string& out, bool keyFlag);

// Sets `out` to the text of the hex form `in`. False (out untouched) for an
// empty text, an odd length, a digit outside "0"-"9"/"A"-"F", a byte count
// that is no multiple of 8, or a bad key setting.
bool DecryptString(const std::string& in, std::string& out, bool keyFlag);

// Writes the hex form of the terminated text `in` with its terminator into
// `out`. Returns 1, or 0 with `out` untouched for a null pointer, a bad key
// setting or a result of more than outSize - 1 digits. A 256-byte buffer, as
// the stores use, holds the form of a text of up to 119 bytes.
int BlowfishEncrypt(const char* in, char* out, std::size_t outSize, bool keyFlag);

// Writes the text of the hex form `in` with its terminator into `out`. False,
// with `out` untouched, when `in` is not a valid form (see DecryptString), for
// a null pointer, or when the text does not fit outSize bytes.
bool BlowfishDecrypt(const char* in, char* out, std::size_t outSize, bool keyFlag);

template <std::size_t N> int BlowfishEncrypt(const char* in, char (&out)[N], bool keyFlag)
{
    return BlowfishEncrypt(in, out, N, keyFlag);
}

template <std::size_t N> bool BlowfishDecrypt(const char* in, char (&out)[N], bool keyFlag)
{
    return BlowfishDecrypt(in, out, N, keyFlag);
}

// The stored form of a local user's password: the same form under the
// user-password key. EncryptStringEX writes the 2 x L digits and a terminator;
// DecryptStringEX reads at most kUserFormMaxDigits digits (a longer text
// fails) and writes the text with its terminator. Both fail, writing nothing,
// for a null pointer, a bad key setting or a result that does not fit outSize.
constexpr std::size_t kUserFormMaxDigits = 200;

bool EncryptStringEX(const char* in, unsigned char* out, std::size_t outSize);
bool DecryptStringEX(const unsigned char* in, char* out, std::size_t outSize);

template <std::size_t N> bool EncryptStringEX(const char* in, unsigned char (&out)[N])
{
    return EncryptStringEX(in, out, N);
}

template <std::size_t N> bool DecryptStringEX(const unsigned char* in, char (&out)[N])
{
    return DecryptStringEX(in, out, N);
}
