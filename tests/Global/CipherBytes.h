#pragma once

#include "Global/HexText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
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

// Runs `work(seed)` for seeds 0 to threads - 1, all at once, and tells
// whether every one returned true.
inline bool allSucceedAtOnce(unsigned threads, const std::function<bool(unsigned)>& work)
{
    std::vector<char> results(threads, 0);
    std::vector<std::thread> running;
    for (unsigned seed = 0; seed < threads; ++seed)
        running.emplace_back([&, seed] { results[seed] = work(seed); });
    for (std::thread& thread : running)
        thread.join();
    return std::all_of(results.begin(), results.end(), [](char ok) { return ok != 0; });
}

} // namespace cipher_test
