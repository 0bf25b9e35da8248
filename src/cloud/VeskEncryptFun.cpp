#include "cloud/VeskEncryptFun.h"

#include "Global/Md5Forms.h"
#include "cloud/AesText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace PELL_QUENDO {
namespace {

constexpr std::size_t kMaxJoinedBytes = 511;
constexpr std::size_t kMd5HexBytes = 33;

std::string textOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Each step i either exchanges T[i] with its mirror T[L-1-i] or copies the
// mirror into T[i]; later steps see the earlier ones' result.
std::string scrambled(std::string text, int modulus)
{
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length; ++i) {
        const int mirror = length - 1 - i;
        const int remaining = length - i;
        if (modulus != 0 && i % modulus > remaining % modulus)
            std::swap(text[static_cast<std::size_t>(i)], text[static_cast<std::size_t>(mirror)]);
        else
            text[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(mirror)];
    }
    return text;
}

} // namespace

IVeskEncrypt::IVeskEncrypt(MonotonicMillis clock)
    : m_clock(std::move(clock))
{
}

int IVeskEncrypt::setParmeValue(
    const char* uuid, const char* appKey, const char* appSecret, int scrambleModulus)
{
    m_uuid = textOrEmpty(uuid);
    m_appKey = textOrEmpty(appKey);
    m_appSecret = textOrEmpty(appSecret);
    m_scrambleModulus = scrambleModulus;
    return 0;
}

const char* IVeskEncrypt::getEncryptStr(std::string& signature, char* requestKey)
{
    m_timeMillis = getEncTimMillis(m_clock);
    signature = requestSignature(m_uuid, m_appKey, m_appSecret, m_timeMillis, m_scrambleModulus);
    if (requestKey != nullptr) {
        const std::string key = keyFilter(m_timeMillis, m_appSecret).substr(0, kRequestKeyChars);
        std::memcpy(requestKey, key.c_str(), key.size() + 1);
    }
    return m_timeMillis.c_str();
}

std::string IVeskEncrypt::aesEncrypt(const std::string& plain, const std::string& key)
{
    return aesEncryptHex(plain, key);
}

std::string IVeskEncrypt::aesEncryptBase64(const std::string& plain, const std::string& key)
{
    return aesEncryptBase64Text(plain, key);
}

std::string requestSignature(const std::string& uuid, const std::string& appKey, const std::string& appSecret,
    const std::string& timeText, int scrambleModulus)
{
    std::string joined = (uuid + appKey + appSecret + timeText).substr(0, kMaxJoinedBytes);
    const std::string mixed = scrambled(joined, scrambleModulus);
    joined.append(mixed.rbegin(), mixed.rend());

    signed char digest[kMd5HexBytes] = {};
    MD5EncryptV2(digest, reinterpret_cast<const unsigned char*>(joined.c_str()), Md5HexFullLower);
    return reinterpret_cast<const char*>(digest);
}

std::string keyFilter(const std::string& timeText, const std::string& secret)
{
    std::string key = timeText.size() >= 2 ? timeText.substr(timeText.size() / 2) : std::string();
    key += secret;
    if (key.size() >= kRequestKeyChars)
        return key.substr(0, kRequestKeyChars);
    const std::size_t missing = kRequestKeyChars - key.size();
    for (std::size_t counter = 0; counter < missing; ++counter)
        key += std::to_string(counter);
    return key;
}

} // namespace PELL_QUENDO
