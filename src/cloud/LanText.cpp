#include "cloud/LanText.h"

#include <cstring>

namespace {

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

void copyLanText(char* field, std::size_t width, std::string_view text)
{
    if (width == 0)
        return;
    std::memset(field, 0, width);
    std::size_t length = text.size();
    if (length >= width) {
        length = width - 1;
        // Step back over a sequence cut in the middle, and its lead byte.
        while (length > 0 && isUtf8Continuation(static_cast<unsigned char>(text[length])))
            --length;
    }
    std::memcpy(field, text.data(), length);
}

std::string_view lanFieldText(const char* field, std::size_t width)
{
    const void* end = std::memchr(field, '\0', width);
    return {field, end == nullptr ? width : static_cast<std::size_t>(static_cast<const char*>(end) - field)};
}
