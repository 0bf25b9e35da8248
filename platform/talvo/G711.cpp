/*
 * Turns the payload of a sound frame into 16-bit samples. G.711 codes are looked up in tables of
 * 256 values, each built on first use from the formula for its law; PCM is only put together from
 * bytes. audioSamples picks the way by the codec in the frame's header.
 */
#include "G711.h"

#include <array>

namespace talvo {

namespace {

constexpr std::uint8_t kAlawToggle = 0x55;
constexpr std::uint8_t kUlawBias = 0x84;

std::int16_t alawToLinear(std::uint8_t code)
{
    code ^= kAlawToggle;
    const int exponent = (code >> 4) & 0x07;
    const int mantissa = code & 0x0F;
    // Code 0xD5 becomes 0x80 after the toggle: exponent 0 and mantissa 0 give 8, positive as the
    // top bit is set. The largest magnitude, (240 + 264) << 6 = 32256, fits 16 bits.
    int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return static_cast<std::int16_t>((code & 0x80) != 0 ? magnitude : -magnitude);
}

std::int16_t ulawToLinear(std::uint8_t code)
{
    code = static_cast<std::uint8_t>(~code);
    const int exponent = (code >> 4) & 0x07;
    const int mantissa = code & 0x0F;
    // Code 0x80 inverts to 0x7F, so ((120 + 132) << 7) - 132 = 32124. The sign bit works the other
    // way round from A-law.
    const int magnitude = (((mantissa << 3) + kUlawBias) << exponent) - kUlawBias;
    return static_cast<std::int16_t>((code & 0x80) != 0 ? -magnitude : magnitude);
}

template <std::int16_t (*Decode)(std::uint8_t)> std::array<std::int16_t, 256> makeTable()
{
    std::array<std::int16_t, 256> table{};
    for (int code = 0; code < 256; ++code)
        table[static_cast<std::size_t>(code)] = Decode(static_cast<std::uint8_t>(code));
    return table;
}

} // namespace

void decodeAlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out)
{
    static const auto table = makeTable<alawToLinear>();
    for (std::size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

void decodeUlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out)
{
    static const auto table = makeTable<ulawToLinear>();
    for (std::size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

} // namespace talvo

namespace talvo {

// False for an unknown rate or codec. `out` is resized to fit, so its old samples are replaced.
bool audioSamples(const TsfHeader& h, const std::uint8_t* payload, std::vector<std::int16_t>& out)
{
    if (tsf_sample_rate(h.audioRate) == 0)
        return false;
    switch (h.audioCodec) {
    case TSF_AUDIO_G711A:
    case TSF_AUDIO_G711U:
        out.resize(h.payloadLength);
        (h.audioCodec == TSF_AUDIO_G711A ? decodeAlaw : decodeUlaw)(payload, h.payloadLength, out.data());
        return true;
    case TSF_AUDIO_PCM:
        // Two bytes make a sample, low byte first; an odd last byte is left out.
        out.resize(h.payloadLength / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(payload[2 * i] | (payload[2 * i + 1] << 8));
        return true;
    default:
        return false;
    }
}

} // namespace talvo
