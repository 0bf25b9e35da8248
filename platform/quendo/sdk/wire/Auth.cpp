/*
 * Turns a password and two nonces into a login proof, with the random bytes, hex coding and
 * comparison that go with it. passwordKey hashes the password into the key loginProof uses for its
 * HMAC, so two sides reach the same proof only from the same password, user name and nonces. The
 * functions share no state, and binary values are held in std::string, NUL bytes included.
 */
#include "Auth.h"

#include <mbedtls/md.h>
#include <mbedtls/sha256.h>

#include <sys/random.h>

namespace quendo::wire {

std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop requests the rest until the
    // string is full.
    while (filled < count) {
        const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
        if (got <= 0)
            return {};
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::string toHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned, since a negative char would index before the table; byte 0xa7 becomes "a7".
    for (const unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 0x0f];
    }
    return text;
}

bool fromHex(const std::string& text, std::size_t bytes, std::string& out)
{
    if (text.size() != bytes * 2)
        return false;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // From here a bad digit returns false with out already overwritten, so its content counts only
    // on true. The pair "4f" gives 4 << 4 | 15, which is 79.
    out.assign(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

std::string passwordKey(const std::string& password)
{
    std::string key(32, '\0');
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(password.data()), password.size(),
        reinterpret_cast<unsigned char*>(key.data()), 0);
    return key;
}

std::string loginProof(const std::string& key, const std::string& user, const std::string& deviceNonce,
    const std::string& clientNonce)
{
    // Fields are separated by their lengths' positions: user names cannot
    // contain NUL, and both nonces have a fixed size.
    std::string text = "login";
    text += '\0';
    text += user;
    text += '\0';
    text += deviceNonce;
    text += clientNonce;
    std::string proof(kProofBytes, '\0');
    mbedtls_md_hmac(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256),
        reinterpret_cast<const unsigned char*>(key.data()), key.size(),
        reinterpret_cast<const unsigned char*>(text.data()), text.size(),
        reinterpret_cast<unsigned char*>(proof.data()));
    return proof;
}

bool equalInConstantTime(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered by OR over the whole length instead of returning at the first one;
    // only unequal lengths end early.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace quendo::wire
