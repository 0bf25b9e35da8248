#include "cloud/AesText.h"

#include "Global/HexText.h"
#include "cloud/Aes128.h"
#include "cloud/TextCodecs.h"

#include <algorithm>

namespace PELL_QUENDO {

std::string aesEcbPkcs7(const std::string& plain, const std::string& key)
{
    unsigned char keyBytes[AES_API::kKeyBytes] = {};
    std::copy_n(key.begin(), std::min(key.size(), AES_API::kKeyBytes), keyBytes);
    AES_Init(keyBytes);

    const std::size_t padding = AES_API::kBlockBytes - plain.size() % AES_API::kBlockBytes;
    std::string blocks = plain;
    blocks.append(padding, static_cast<char>(padding));
    auto* data = reinterpret_cast<unsigned char*>(blocks.data());
    AES_Encrypt(data, data, static_cast<unsigned int>(blocks.size()));
    return blocks;
}

std::string aesEncryptHex(const std::string& plain, const std::string& key)
{
    const std::string cipher = aesEcbPkcs7(plain, key);
    std::string hex;
    appendHexText(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size(), hex);
    return hex;
}

std::string aesEncryptBase64Text(const std::string& plain, const std::string& key)
{
    const std::string cipher = aesEcbPkcs7(plain, key);
    return base64Encode(
        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<unsigned int>(cipher.size()));
}

} // namespace PELL_QUENDO
