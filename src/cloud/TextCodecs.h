#pragma once

#include <string>
#include <string_view>

// Text encoders and decoders of the cloud client. Each keeps no state and may
// run on any thread.
namespace PELL_QUENDO {

// RFC 4648 Base64, standard alphabet, "=" padding; empty in, empty out.
std::string base64Encode(const unsigned char* data, unsigned int length);
// Reads up to the first "=" or the first character outside the alphabet; a
// final group of 2 or 3 characters gives 1 or 2 bytes.
std::string base64Decode(const std::string& text);

// Reads 2 x count hex digits (either case, not validated) into count bytes.
void StrToHex(unsigned char* out, unsigned char* in, int count);
// Writes count bytes as 2 x count upper-case digits and a NUL; returns count.
int HexToStr(unsigned char* out, unsigned char* in, int count);
// The value of one hex digit, -1 for any other character.
int HexChar2Dec(char c);

// Replaces each "%" followed by two hex digits with the byte they spell; any
// other "%" and "+" are copied unchanged. Null gives an empty text.
std::string DecodeURL(const char* text);

// 0 for the cloud's success codes 2000 and 4025, otherwise the code itself.
int GetErrorCode(int code);

// The rule of DecodeURL over any byte string.
std::string decodePercentTriplets(std::string_view text);

} // namespace PELL_QUENDO
