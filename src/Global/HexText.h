#pragma once

#include "api/TarnExport.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Hex text of the password forms: two upper-case digits a byte, high nibble
// first. Readers accept "0"-"9" and "A"-"F" only, so a stored form has exactly
// one spelling.

// Appends the hex text of n bytes to `out`.
void appendHexText(const unsigned char* bytes, std::size_t n, std::string& out);

// The bytes of a hex text; false for an odd length or any other character.
bool readHexText(std::string_view hex, std::vector<unsigned char>& bytes);

// Writes the hex text of `n` bytes of `in` to `out` (2 x n characters, no
// terminator). False only for a null pointer or a negative n; n = 0 writes
// nothing.
TARN_EXPORT bool SC_TO_DC(const char* in, char* out, int n);

// Writes the bytes of the hex text `in` (terminated) to `out`, length / 2 of
// them. False for a null pointer, an odd length or a character outside
// "0"-"9", "A"-"F" (nothing is written then); true at once for an empty text.
TARN_EXPORT bool DC_TO_SC(const char* in, unsigned char* out);
