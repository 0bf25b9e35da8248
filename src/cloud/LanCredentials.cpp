#include "cloud/LanCredentials.h"

#include "LanProto.h"
#include "cloud/LanJson.h"
#include "cloud/LanText.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kAesBlock = 16;
constexpr unsigned kAesKeyBits = 128;
constexpr std::string_view kUserMark = LAN_CREDENTIAL_USER_MARK;
constexpr std::string_view kPasswordMark = LAN_CREDENTIAL_PASSWORD_MARK;

class AesContext {
public:
    AesContext() { mbedtls_aes_init(&m_context); }
    ~AesContext() { mbedtls_aes_free(&m_context); }
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;
    mbedtls_aes_context* get() { return &m_context; }

private:
    mbedtls_aes_context m_context;
};

// The member that carries the credentials: "RandomAcc" before "RandomUser".
const Json::Value* credentialMember(const Json::Value& device)
{
    if (!device.isObject())
        return nullptr;
    for (const char* name : {"RandomAcc", "RandomUser"}) {
        const Json::Value* value = device.find(name, name + std::strlen(name));
        if (value != nullptr && !value->isNull())
            return value;
    }
    return nullptr;
}

} // namespace

bool DecryptData(std::string_view text, std::string& out, const unsigned char* iv, const unsigned char* key)
{
    std::array<unsigned char, kLanCredentialBytesMax> coded{};
    std::size_t codedLength = 0;
    if (mbedtls_base64_decode(coded.data(), coded.size(), &codedLength,
            reinterpret_cast<const unsigned char*>(text.data()), text.size())
        != 0)
        return false;
    if (codedLength % kAesBlock != 0)
        return false;
    AesContext aes;
    if (mbedtls_aes_setkey_dec(aes.get(), key, kAesKeyBits) != 0)
        return false;
    std::array<unsigned char, kAesBlock> chain{};
    std::memcpy(chain.data(), iv, chain.size());
    std::array<unsigned char, kLanCredentialBytesMax> plain{};
    if (mbedtls_aes_crypt_cbc(
            aes.get(), MBEDTLS_AES_DECRYPT, codedLength, chain.data(), coded.data(), plain.data())
        != 0)
        return false;
    // The decrypted bytes need not hold a zero byte: the text ends at the first
    // one or at the end of what was decrypted, never beyond it.
    const auto* end = static_cast<const unsigned char*>(std::memchr(plain.data(), 0, codedLength));
    out.assign(reinterpret_cast<const char*>(plain.data()),
        end == nullptr ? codedLength : static_cast<std::size_t>(end - plain.data()));
    return true;
}

void fillDefaultCredentials(tagTarn_NetworkCommon_V2& record, const Json::Value& device)
{
    const Json::Value* member = credentialMember(device);
    const auto coded = member != nullptr ? tarn::json::toText(*member) : std::nullopt;
    if (!coded)
        return;
    std::array<std::uint8_t, LAN_KEY_SIZE> key{};
    const std::string serial(lanFieldText(record.SN));
    const std::string feature(lanFieldText(record.OtherFunction));
    lan_credential_key(
        key.data(), serial.c_str(), feature.c_str(), record.BuildDate.hour, record.BuildDate.minute);
    const std::array<unsigned char, kAesBlock> iv{};
    std::string text;
    if (!DecryptData(*coded, text, iv.data(), key.data()))
        return;
    const std::size_t user = text.find(kUserMark);
    const std::size_t password = text.find(kPasswordMark);
    if (user == std::string::npos || password == std::string::npos)
        return;
    // "p1:" user, one separator character, "p2:" password.
    const std::size_t userStart = user + kUserMark.size();
    const std::size_t userEnd = password > userStart ? password - 1 : userStart;
    copyLanText(record.DefaultUser, std::string_view(text).substr(userStart, userEnd - userStart));
    copyLanText(record.DefaultPassword, std::string_view(text).substr(password + kPasswordMark.size()));
}
