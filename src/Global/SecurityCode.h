#pragma once

#include "TarnExport.h"

#include <cstddef>
#include <string>

// Security codes that pack an account and a password, and the device-key
// text form, for the host. No state; any thread.
class TARN_EXPORT CSCHelper {
public:
    // Each part of a code comes from a 16-byte field: at most 15 characters.
    static constexpr std::size_t kMaxPartChars = 15;
    // Encrypt and Decrypt write into a caller's buffer of this many bytes.
    static constexpr std::size_t kBufferBytes = 256;

    CSCHelper() = default;
    ~CSCHelper() = default;

    // The hex form of `account` under the device-password key followed by
    // that of `password` under the second key. A null argument counts as an
    // empty text. Empty (no code) when either is longer than kMaxPartChars.
    // Accounts and passwords of at most 7 characters give a 32-digit code.
    std::string MakeSecurityCode(const char* account, const char* password);

    // Reads a code of the 32-digit shape: digits 1 to 16 are the account,
    // 17 to 32 the password. False for a null code, a code shorter than 32
    // digits, or either part not deciphering (outputs untouched then).
    bool GetAccountFromCode(const char* code, std::string& account, std::string& password);

    // The device-password-key form of `in` (Encrypt) or the text of such a
    // form (Decrypt), written with its terminator into `out`, which holds
    // kBufferBytes. 1 on success; 0 with `out` untouched for a null pointer,
    // a text that does not decipher or a result that does not fit (Encrypt
    // takes texts of up to 119 bytes).
    int Encrypt(const char* in, char* out);
    int Decrypt(const char* in, char* out);
};
