#include "cloud/LanAddressText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPrefixChars = 2; // "0x"
constexpr int kHexDigitsPerByte = 2;
constexpr int kToSixteenCleared = 8;

} // namespace

int CharToInt(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

void HexToString(Tarn_IPAddress* address, const char* text)
{
    if (address == nullptr)
        return;
    // Byte 3 comes first in the text; a digit past the terminator reads as 0.
    char digits[kPrefixChars + kHexDigitsPerByte * 4] = {};
    if (text != nullptr) {
        for (std::size_t i = 0; i < sizeof digits && text[i] != '\0'; ++i)
            digits[i] = text[i];
    }
    for (int byte = 0; byte < 4; ++byte) {
        const int at = kPrefixChars + kHexDigitsPerByte * (3 - byte);
        address->c[byte] = static_cast<std::uint8_t>(CharToInt(digits[at]) * 16 + CharToInt(digits[at + 1]));
    }
}

void ToSixteen(int value, char* out)
{
    std::memset(out, 0, kToSixteenCleared);
    char digits[16] = {};
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(value));
    if (value >= 0 && value < 16) {
        out[0] = '0';
        out[1] = digits[0];
    } else {
        out[0] = digits[0];
        out[1] = digits[1];
    }
}

char* StringToHex(char* text, const Tarn_IPAddress* address)
{
    char* end = text + std::strlen(text);
    *end++ = '0';
    *end++ = 'x';
    for (int byte = 3; byte >= 0; --byte) {
        char pair[kToSixteenCleared];
        ToSixteen(address->c[byte], pair);
        *end++ = pair[0];
        *end++ = pair[1];
    }
    *end = '\0';
    return text;
}
