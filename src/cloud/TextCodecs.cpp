#include "cloud/TextCodecs.h"

#include "Global/HexText.h"

#include <algorithm>
#include <array>

namespace PELL_QUENDO {
namespace {

constexpr std::string_view kBase64Alphabet
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Pad = '=';
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> kBase64Values = [] {
    std::array<int, 256> values{};
    values.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i)
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);
    return values;
}();

// Bits of a Base64 character and of a byte.
constexpr int kSextetBits = 6;
constexpr int kOctetBits = 8;
constexpr unsigned kSextetMask = 0x3f;
constexpr unsigned kOctetMask = 0xff;

} // namespace

std::string base64Encode(const unsigned char* data, unsigned int length)
{
    std::string text;
    if (data == nullptr)
        return text;
    text.reserve((length + 2) / 3 * 4);
    unsigned int bits = 0;
    int pending = 0;
    for (unsigned int i = 0; i < length; ++i) {
        bits = (bits << kOctetBits) | data[i];
        pending += kOctetBits;
        while (pending >= kSextetBits) {
            pending -= kSextetBits;
            text += kBase64Alphabet[(bits >> pending) & kSextetMask];
        }
    }
    if (pending > 0)
        text += kBase64Alphabet[(bits << (kSextetBits - pending)) & kSextetMask];
    while (text.size() % 4 != 0)
        text += kBase64Pad;
    return text;
}

std::string base64Decode(const std::string& text)
{
    std::string bytes;
    unsigned int bits = 0;
    int pending = 0;
    for (const char c : text) {
        const int value = kBase64Values[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet)
            break;
        bits = (bits << kSextetBits) | static_cast<unsigned int>(value);
        pending += kSextetBits;
        if (pending >= kOctetBits) {
            pending -= kOctetBits;
            bytes += static_cast<char>((bits >> pending) & kOctetMask);
        }
    }
    return bytes;
}

int HexChar2Dec(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void StrToHex(unsigned char* out, unsigned char* in, int count)
{
    if (out == nullptr || in == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        const int high = HexChar2Dec(static_cast<char>(in[2 * i]));
        const int low = HexChar2Dec(static_cast<char>(in[2 * i + 1]));
        out[i] = static_cast<unsigned char>((high << 4) | (low & 0x0f));
    }
}

int HexToStr(unsigned char* out, unsigned char* in, int count)
{
    if (out == nullptr || in == nullptr)
        return count;
    std::string hex;
    if (count > 0)
        appendHexText(in, static_cast<std::size_t>(count), hex);
    std::copy(hex.begin(), hex.end(), out);
    out[hex.size()] = 0;
    return count;
}

std::string decodePercentTriplets(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexChar2Dec(text[i + 1]);
            const int low = HexChar2Dec(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>((high << 4) | low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

std::string DecodeURL(const char* text)
{
    if (text == nullptr)
        return {};
    return decodePercentTriplets(text);
}

int GetErrorCode(int code)
{
    constexpr int kCloudSuccess = 2000;
    constexpr int kCloudAlsoSuccess = 4025;
    return code == kCloudSuccess || code == kCloudAlsoSuccess ? 0 : code;
}

} // namespace PELL_QUENDO
