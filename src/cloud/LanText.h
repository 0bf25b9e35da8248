#pragma once

// Bounded texts of the LAN records.

#include <cstddef>
#include <string_view>

// Writes `text` into the field of `width` bytes, zero-filled and always
// terminated: a longer text is cut to width - 1 bytes, before a UTF-8
// sequence that would not fit whole. A width of 0 writes nothing.
void copyLanText(char* field, std::size_t width, std::string_view text);

template <std::size_t N> void copyLanText(char (&field)[N], std::string_view text)
{
    copyLanText(field, N, text);
}

// The text of a field, up to its terminator or its width.
std::string_view lanFieldText(const char* field, std::size_t width);

template <std::size_t N> std::string_view lanFieldText(const char (&field)[N])
{
    return lanFieldText(field, N);
}
