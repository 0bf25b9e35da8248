#include "xml/detail/XmlAttributes.h"

#include <cstdlib>

namespace tarn::xml {

std::int32_t toInt32(const char* text)
{
    if (text == nullptr)
        return 0;
    // As the C library's int conversion does on 64-bit systems: a long value,
    // saturated at its own limits, of which the low 32 bits are kept.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10)));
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
