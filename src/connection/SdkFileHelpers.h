#pragma once

#include "api/TarnExport.h"

#include <cstdint>

struct TQ_RECORD_INFO;

// One piece of a split text: where it starts in the text itself, and its
// length without the delimiter that ends it.
struct SString {
    const char* str;
    std::int32_t len;
};

// Splits `text` at `delimiter` into at most `max` parts. A part starts at the
// text and one character behind each delimiter found, the search for the
// next delimiter beginning one character after the previous start. The last
// part runs to the end of the text (further delimiters included when `max`
// was reached); an empty last part (text ending with the delimiter) is not
// counted. False, with count 0, for a null text or parts, or max below 1;
// true otherwise (count 0 for an empty text). Offered to the host.
TARN_EXPORT bool GetStrings(const char* text, int delimiter, SString* parts, int max, int& count);

// Kept for hosts that call it: does nothing and returns true.
TARN_EXPORT bool GetFileInfo(char* path, TQ_RECORD_INFO* info);
