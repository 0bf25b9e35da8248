#pragma once

#include "Global/HexText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// Byte strings of the cipher tests, written and read as upper-case hex.
namespace cipher_test {

using Bytes = std::vector<unsigned char>;

inline Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    EXPECT_TRUE(readHexText(hex, bytes)) << hex;
    return bytes;
}

inline std::string toHex(const unsigned char* data, std::size_t n)
{
    std::string hex;
    appendHexText(data, n, hex);
    return hex;
}

inline std::string toHex(const Bytes& bytes) { return toHex(bytes.data(), bytes.size()); }

inline Bytes randomBytes(std::mt19937& rng, std::size_t n)
{
    Bytes bytes(n);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(rng());
    return bytes;
}

} // namespace cipher_test
