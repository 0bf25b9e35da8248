#include "Global/Md5Forms.h"

#include "Global/Md5.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace {

constexpr unsigned int kAlphabetSize = 62;
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(sizeof kAlphabet - 1 == kAlphabetSize);

struct HexSpan {
    unsigned int first;
    unsigned int count;
    const char* digits;
};

constexpr HexSpan kHexModes[] = {
    {4, 8, "0123456789abcdef"},
    {4, 8, "0123456789ABCDEF"},
    {0, kMd5DigestBytes, "0123456789abcdef"},
    {0, kMd5DigestBytes, "0123456789ABCDEF"},
};

void digestOf(const unsigned char* text, unsigned char digest[kMd5DigestBytes])
{
    md5_calc(digest, text, static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(text))));
}

// The password form of a text of known length (no terminator needed).
void passwordForm(const unsigned char* text, unsigned int length, char out[kMd5PasswordChars])
{
    unsigned char digest[kMd5DigestBytes];
    md5_calc(digest, text, length);
    for (std::size_t i = 0; i < kMd5PasswordChars; ++i)
        out[i] = kAlphabet[(digest[2 * i] + digest[2 * i + 1]) % kAlphabetSize];
}

} // namespace

void MD5Encrypt(signed char* out, const unsigned char* text)
{
    if (out == nullptr || text == nullptr)
        return;
    char form[kMd5PasswordChars];
    passwordForm(text, static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(text))), form);
    std::memcpy(out, form, sizeof form);
}

void MD5EncryptV2(signed char* out, const unsigned char* text, int mode)
{
    if (out == nullptr || text == nullptr || mode < Md5HexMiddleLower || mode > Md5HexFullUpper)
        return;
    unsigned char digest[kMd5DigestBytes];
    digestOf(text, digest);
    const HexSpan& span = kHexModes[mode];
    for (std::size_t i = 0; i < span.count; ++i) {
        const unsigned char byte = digest[span.first + i];
        out[2 * i] = static_cast<signed char>(span.digits[byte >> 4]);
        out[2 * i + 1] = static_cast<signed char>(span.digits[byte & 0x0F]);
    }
    out[2 * std::size_t(span.count)] = 0;
}

signed char* SuperPasswd(signed char* out, int length, const char* seed)
{
    if (out == nullptr || seed == nullptr)
        return nullptr;
    char form[kMd5PasswordChars];
    passwordForm(
        reinterpret_cast<const unsigned char*>(seed), static_cast<unsigned int>(std::strlen(seed)), form);
    int written = 0;
    while (written < length) {
        for (char c : form) {
            if (written < length && std::isdigit(static_cast<unsigned char>(c)))
                out[written++] = static_cast<signed char>(c);
        }
        char next[kMd5PasswordChars];
        passwordForm(reinterpret_cast<const unsigned char*>(form), kMd5PasswordChars, next);
        std::memcpy(form, next, sizeof form);
    }
    return out;
}
