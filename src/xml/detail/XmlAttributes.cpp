#include "xml/detail/XmlAttributes.h"

#include <cctype>

namespace tarn::xml {

std::int32_t toInt32(const char* text)
{
    if (text == nullptr)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Modulo 2^32 throughout, as the C library's conversion gives for every
    // value a long holds; beyond that it wraps instead of saturating, so a
    // negative number written as an unsigned 64-bit decimal reads back as itself.
    std::uint32_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = value * 10u + static_cast<std::uint32_t>(*text - '0');
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

void copyText(char* field, std::size_t fieldSize, const char* text)
{
    if (fieldSize == 0)
        return;
    std::size_t length = text == nullptr ? 0 : ::strnlen(text, fieldSize);
    if (length == fieldSize) {
        length = fieldSize - 1;
        // Step back over UTF-8 continuation bytes so no character is split.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length > 0)
        std::memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace tarn::xml
