#pragma once

// G.711 coding of 16-bit linear samples: the operator's voice goes to the
// devices as A-law or µ-law, and the devices' A-law audio is decoded into
// recordings. The tables are computed at compile time from the coding rules
// of the two laws, so they cannot drift from them.
//
// For a negative sample the encoders take the magnitude as it is (-16 codes
// as the negative of 16). Coders that take the ones' complement first (-16 as
// the negative of 15) pick one step lower for a negative sample that lies on
// a step boundary; the tests list those samples.

#include <array>
#include <cstdint>

namespace tarn::g711 {

constexpr int kMaxMagnitude = 32767;
constexpr int kAlawStep = 16;  // of l2A: the finest A-law step in 16-bit samples
constexpr int kUlawOffset = 4; // of _l2u: the first µ-law decision level
constexpr int kUlawStep = 8;   // of _l2u: the finest µ-law step in 16-bit samples
constexpr std::uint8_t kSignBit = 0x80;

// The A-law code of a sample of magnitude 0 to 32767, positive.
constexpr std::uint8_t alawCodeOfMagnitude(int magnitude)
{
    const int level = magnitude >> 3; // the law's 12-bit magnitude
    int segment = 0;
    while (segment < 7 && level >= (32 << segment))
        ++segment;
    const int step = (level >> (segment == 0 ? 1 : segment)) & 0x0F;
    return static_cast<std::uint8_t>(((segment << 4) | step) ^ 0xD5); // even bits inverted, sign set
}

// The µ-law code of a sample of magnitude 0 to 32767, positive.
constexpr std::uint8_t ulawCodeOfMagnitude(int magnitude)
{
    constexpr int kBias = 33;        // in the law's 14-bit magnitude
    constexpr int kClipLevel = 8158; // the largest 14-bit magnitude the law codes
    const int level = (magnitude >> 2 < kClipLevel ? magnitude >> 2 : kClipLevel) + kBias;
    int segment = 0;
    while (segment < 7 && level >= (64 << segment))
        ++segment;
    const int step = (level >> (segment + 1)) & 0x0F;
    return static_cast<std::uint8_t>(~((segment << 4) | step));
}

constexpr std::int16_t alawToLinear(std::uint8_t code)
{
    const int bits = code ^ 0x55;
    const int segment = (bits >> 4) & 0x07;
    const int step = bits & 0x0F;
    const int level = segment == 0 ? 2 * step + 1 : (2 * step + 33) << (segment - 1);
    return static_cast<std::int16_t>((bits & kSignBit) != 0 ? level * 8 : -level * 8);
}

constexpr std::int16_t ulawToLinear(std::uint8_t code)
{
    const int bits = static_cast<std::uint8_t>(~code);
    const int segment = (bits >> 4) & 0x07;
    const int step = bits & 0x0F;
    const int level = ((2 * step + 33) << segment) - 33;
    return static_cast<std::int16_t>((bits & kSignBit) != 0 ? -level * 4 : level * 4);
}

template <std::size_t N, class Entry> constexpr std::array<Entry, N> table(Entry (*entry)(int))
{
    std::array<Entry, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = entry(static_cast<int>(i));
    return out;
}

// l2A[magnitude / 16]: the A-law code of a positive sample.
inline constexpr auto l2A = table<(kMaxMagnitude + 1) / kAlawStep, std::uint8_t>(
    [](int i) { return alawCodeOfMagnitude(i * kAlawStep); });
// _l2u[(magnitude - 4) / 8]: the µ-law code of a positive sample.
inline constexpr auto _l2u = table<(kMaxMagnitude + 1) / kUlawStep, std::uint8_t>(
    [](int i) { return ulawCodeOfMagnitude(kUlawOffset + i * kUlawStep); });
// The linear value of each code.
inline constexpr auto A2l
    = table<256, std::int16_t>([](int code) { return alawToLinear(static_cast<std::uint8_t>(code)); });
inline constexpr auto u2l
    = table<256, std::int16_t>([](int code) { return ulawToLinear(static_cast<std::uint8_t>(code)); });

} // namespace tarn::g711

// One sample's code, in the low 8 bits. -32768 codes as -32767.
int linear2alaw(short sample);
int linear2ulaw(short sample);

// Encode `byteCount` bytes of 16-bit little-endian samples into one code byte
// per sample; `out` holds byteCount / 2 bytes. An odd last byte is ignored.
// *outLength receives the number of codes. Return 1.
int g711a_Encode(char* pcm, char* out, int byteCount, int* outLength);
int g711u_Encode(char* pcm, char* out, int byteCount, int* outLength);

// Decode `count` code bytes into 16-bit little-endian samples; `out` holds
// 2 × count bytes, and *outLength receives that number. Return 1.
int g711a_Decode(unsigned char* in, char* out, int count, int* outLength);
int g711u_Decode(unsigned char* in, char* out, int count, int* outLength);
