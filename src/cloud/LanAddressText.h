#pragma once

// The address texts of the LAN protocol: "0x" and eight hexadecimal digits of
// the 32-bit value whose least significant byte is the first octet, so
// 10.1.2.3 is written 0x0302010A.

#include "api/TarnLan.h"

// Reads `text` into `address`: digits 2-3 give byte 3, 4-5 byte 2, 6-7 byte 1
// and 8-9 byte 0. A character that is no hexadecimal digit counts as 0, and
// so does every digit past the end of a shorter text: nothing beyond the
// terminator is read. A null text gives 0.0.0.0.
void HexToString(Tarn_IPAddress* address, const char* text);

// Appends "0x" and bytes 3, 2, 1 and 0 as two upper-case digits each to the
// terminated `text`, which has room for 10 more characters; returns `text`.
char* StringToHex(char* text, const Tarn_IPAddress* address);

// Clears the first 8 bytes of `out` and writes `value` as two upper-case
// hexadecimal digits ("00" for 0, "0F" for 15); of a larger value only the
// first two digits.
void ToSixteen(int value, char* out);

// '0'-'9', 'A'-'F', 'a'-'f' give 0 to 15, anything else 0.
int CharToInt(char c);
