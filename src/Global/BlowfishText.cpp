#include "Global/BlowfishText.h"

#include "Global/BlowFish.h"
#include "Global/HexText.h"
#include "Global/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kKeyBytes = 8;
using BlowfishKey = std::array<unsigned char, kKeyBytes>;

// A key setting is 16 hex digits, the key bytes in order. Anything else is
// refused rather than guessed at: a wrong key would write passwords that no
// later run can read.
std::optional<BlowfishKey> configuredKey(tarn::AppSetting setting)
{
    const QString text = tarn::appSetting(setting);
    const bool hexDigits = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && std::isxdigit(c.unicode()); });
    if (text.size() != 2 * int(kKeyBytes) || !hexDigits) {
        qCWarning(lcData) << "setting" << tarn::appSettingKey(setting) << "is not 16 hex digits";
        return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    BlowfishKey key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::optional<CBlowFish> cipherFor(tarn::AppSetting setting)
{
    const std::optional<BlowfishKey> key = configuredKey(setting);
    if (!key)
        return std::nullopt;
    return CBlowFish(key->data(), key->size());
}

} // namespace

std::size_t blowfishHexLength(std::size_t length)
{
    const std::size_t padded
        = (length + CBlowFish::kBlockBytes) / CBlowFish::kBlockBytes * CBlowFish::kBlockBytes;
    return 2 * padded;
}

bool encryptBlowfishText(std::string_view text, tarn::AppSetting key, std::string& hexOut)
{
    std::optional<CBlowFish> cipher = cipherFor(key);
    if (!cipher)
        return false;
    std::vector<unsigned char> buffer(blowfishHexLength(text.size()) / 2, 0);
    std::copy(text.begin(), text.end(), buffer.begin());
    cipher->Encrypt(buffer.data(), buffer.size(), BlowfishECB);
    appendHexText(buffer.data(), buffer.size(), hexOut);
    return true;
}

bool decryptBlowfishText(std::string_view hex, tarn::AppSetting key, std::string& textOut)
{
    std::vector<unsigned char> bytes;
    if (!readHexText(hex, bytes) || bytes.empty() || bytes.size() % CBlowFish::kBlockBytes != 0)
        return false;
    std::optional<CBlowFish> cipher = cipherFor(key);
    if (!cipher)
        return false;
    cipher->Decrypt(bytes.data(), bytes.size(), BlowfishECB);
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    textOut.assign(bytes.begin(), end);
    return true;
}
