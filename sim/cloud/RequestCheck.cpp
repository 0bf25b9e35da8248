#include "RequestCheck.h"

#include <mbedtls/aes.h>
#include <mbedtls/md5.h>

#include <algorithm>

namespace {

constexpr int kBlock = 16;
constexpr int kKeyChars = 16;
constexpr int kDigestBytes = 16;

// The mirror-scramble of the signing scheme, step by step.
QByteArray scramble(QByteArray text, int modulus)
{
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length; ++i) {
        const int mirror = length - 1 - i;
        const char mirrored = text[mirror];
        if (modulus != 0 && i % modulus > (length - i) % modulus)
            text[mirror] = text[i];
        text[i] = mirrored;
    }
    return text;
}

} // namespace

QByteArray expectedSignature(const AppIdentity& app, const QByteArray& timeText)
{
    const QByteArray joined = app.id + app.key + app.secret + timeText;
    QByteArray mixed = scramble(joined, app.modulus);
    std::reverse(mixed.begin(), mixed.end());
    const QByteArray message = joined + mixed;
    unsigned char digest[kDigestBytes];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(message.constData()),
        static_cast<std::size_t>(message.size()), digest);
    return QByteArray(reinterpret_cast<const char*>(digest), kDigestBytes).toHex();
}

QByteArray requestKey(const AppIdentity& app, const QByteArray& timeText)
{
    QByteArray key = timeText.size() >= 2 ? timeText.mid(timeText.size() / 2) : QByteArray();
    key += app.secret;
    for (int counter = 0; key.size() < kKeyChars; ++counter)
        key += QByteArray::number(counter);
    return key.left(kKeyChars);
}

std::optional<QByteArray> decryptField(const QByteArray& hex, const QByteArray& key)
{
    const QByteArray cipher = QByteArray::fromHex(hex);
    if (cipher.isEmpty() || cipher.size() % kBlock != 0 || cipher.toHex().toUpper() != hex)
        return std::nullopt;
    QByteArray keyBytes = key.left(kBlock);
    keyBytes.append(kBlock - keyBytes.size(), '\0');

    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_dec(&aes, reinterpret_cast<const unsigned char*>(keyBytes.constData()), kBlock * 8);
    QByteArray plain(cipher.size(), '\0');
    for (int offset = 0; offset < cipher.size(); offset += kBlock) {
        mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_DECRYPT,
            reinterpret_cast<const unsigned char*>(cipher.constData() + offset),
            reinterpret_cast<unsigned char*>(plain.data() + offset));
    }
    mbedtls_aes_free(&aes);

    const int padding = static_cast<unsigned char>(plain.back());
    if (padding < 1 || padding > kBlock
        || plain.right(padding) != QByteArray(padding, static_cast<char>(padding)))
        return std::nullopt;
    plain.chop(padding);
    return plain;
}
