#include "connection/SdkFileHelpers.h"

#include <algorithm>
#include <cstring>

bool GetStrings(const char* text, int delimiter, SString* parts, int max, int& count)
{
    count = 0;
    if (text == nullptr || parts == nullptr || max < 1)
        return false;
    const char* const end = text + std::strlen(text);
    parts[0].str = text;
    count = 1;
    while (count < max) {
        const char* search = std::min(parts[count - 1].str + 1, end);
        const void* found = std::memchr(search, delimiter, static_cast<std::size_t>(end - search));
        if (found == nullptr)
            break;
        parts[count - 1].len
            = static_cast<std::int32_t>(static_cast<const char*>(found) - parts[count - 1].str);
        parts[count].str = static_cast<const char*>(found) + 1;
        ++count;
    }
    SString& last = parts[count - 1];
    last.len = static_cast<std::int32_t>(end - last.str);
    if (last.len == 0)
        --count;
    return true;
}

bool GetFileInfo(char* /*path*/, TQ_RECORD_INFO* /*info*/) { return true; }
