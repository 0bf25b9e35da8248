#pragma once

#include "cloud/TimeStamp.h"

#include <cstddef>
#include <string>

namespace PELL_QUENDO {

inline constexpr std::size_t kRequestKeyChars = 16;
inline constexpr std::size_t kRequestKeyBufferBytes = 128; // what callers pass to getEncryptStr

// Signs the cloud client's requests. Not thread-safe: a signature advances the
// process-wide time-stamp counter and overwrites the last time-stamp text, so
// callers serialise signatures (and the AES work that follows them).
class IVeskEncrypt {
public:
    explicit IVeskEncrypt(MonotonicMillis clock = systemMonotonicMillis);
    virtual ~IVeskEncrypt() = default;

    // Stores the identity mixed into every signature; returns 0.
    int setParmeValue(const char* uuid, const char* appKey, const char* appSecret, int scrambleModulus);

    // Makes a new time-stamp text, writes the signature (32 lower-case hex
    // digits) and the 16-character request key with a NUL into `requestKey`
    // (a zeroed buffer of kRequestKeyBufferBytes). Returns the time-stamp text,
    // valid until this object's next signature.
    const char* getEncryptStr(std::string& signature, char* requestKey);

    // AES-128-ECB with PKCS#7 padding as upper-case hex, or as Base64.
    std::string aesEncrypt(const std::string& plain, const std::string& key);
    std::string aesEncryptBase64(const std::string& plain, const std::string& key);

private:
    MonotonicMillis m_clock;
    std::string m_uuid;
    std::string m_appKey;
    std::string m_appSecret;
    std::string m_timeMillis;
    int m_scrambleModulus = 0;
};

// The signature of one time-stamp text: MD5 (lower-case hex) of the joined
// identity and time text followed by its scrambled copy in reverse.
std::string requestSignature(const std::string& uuid, const std::string& appKey, const std::string& appSecret,
    const std::string& timeText, int scrambleModulus);

// The request key: the second half of the time text, the secret, then the
// decimal texts 0, 1, 2, ... for each character missing up to 16 (so it may
// run past 16); cut to 16 when longer.
std::string keyFilter(const std::string& timeText, const std::string& secret);

} // namespace PELL_QUENDO
