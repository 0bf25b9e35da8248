#include "G711.h"

#include <cstdlib>

using namespace tarn::g711;

namespace {

int magnitudeOf(short sample) { return sample == -32768 ? kMaxMagnitude : std::abs(sample); }

std::uint8_t withSign(std::uint8_t positiveCode, short sample)
{
    return sample < 0 ? static_cast<std::uint8_t>(positiveCode & ~kSignBit) : positiveCode;
}

short sampleAt(const char* pcm, int i)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm) + 2 * i;
    return static_cast<short>(bytes[0] | (bytes[1] << 8));
}

template <class Code> int encode(char* pcm, char* out, int byteCount, int* outLength, Code code)
{
    *outLength = 0;
    const int samples = byteCount > 0 ? byteCount / 2 : 0;
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<char>(code(sampleAt(pcm, i)));
    *outLength = samples;
    return 1;
}

int decode(
    const std::array<std::int16_t, 256>& linear, unsigned char* in, char* out, int count, int* outLength)
{
    const int n = count > 0 ? count : 0;
    for (int i = 0; i < n; ++i) {
        const auto value = static_cast<std::uint16_t>(linear[in[i]]);
        out[2 * i] = static_cast<char>(value & 0xFF);
        out[2 * i + 1] = static_cast<char>(value >> 8);
    }
    *outLength = 2 * n;
    return 1;
}

} // namespace

int linear2alaw(short sample) { return withSign(l2A[magnitudeOf(sample) / kAlawStep], sample); }

int linear2ulaw(short sample)
{
    const int magnitude = magnitudeOf(sample);
    if (magnitude < kUlawOffset)
        return sample < 0 ? 0x7F : 0xFF;
    return withSign(_l2u[(magnitude - kUlawOffset) / kUlawStep], sample);
}

int g711a_Encode(char* pcm, char* out, int byteCount, int* outLength)
{
    return encode(pcm, out, byteCount, outLength, linear2alaw);
}

int g711u_Encode(char* pcm, char* out, int byteCount, int* outLength)
{
    return encode(pcm, out, byteCount, outLength, linear2ulaw);
}

int g711a_Decode(unsigned char* in, char* out, int count, int* outLength)
{
    return decode(A2l, in, out, count, outLength);
}

int g711u_Decode(unsigned char* in, char* out, int count, int* outLength)
{
    return decode(u2l, in, out, count, outLength);
}
