#include "Global/HexText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int kNotADigit = -1;

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return kNotADigit;
}

// Writes the bytes of a hex text of even length; false at the first bad digit,
// before anything is written.
bool decodeInto(std::string_view hex, unsigned char* out)
{
    if (hex.size() % 2 != 0)
        return false;
    for (char c : hex) {
        if (digitValue(c) == kNotADigit)
            return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out[i / 2] = static_cast<unsigned char>(digitValue(hex[i]) << 4 | digitValue(hex[i + 1]));
    return true;
}

} // namespace

void appendHexText(const unsigned char* bytes, std::size_t n, std::string& out)
{
    out.reserve(out.size() + 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

bool readHexText(std::string_view hex, std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> decoded(hex.size() / 2);
    if (!decodeInto(hex, decoded.data()))
        return false;
    bytes = std::move(decoded);
    return true;
}

bool SC_TO_DC(const char* in, char* out, int n)
{
    if (in == nullptr || out == nullptr || n < 0)
        return false;
    std::string hex;
    appendHexText(reinterpret_cast<const unsigned char*>(in), static_cast<std::size_t>(n), hex);
    std::copy(hex.begin(), hex.end(), out); // the form has no terminator
    return true;
}

bool DC_TO_SC(const char* in, unsigned char* out)
{
    if (in == nullptr || out == nullptr)
        return false;
    return decodeInto(in, out);
}
