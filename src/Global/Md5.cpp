#include "Global/Md5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned int kSteps = 64;
constexpr unsigned int kLengthBytes = 8;

// T[i] is the integer part of 2^32 x |sin(i + 1)|; a double holds it exactly
// enough for every i of the 64.
const std::array<std::uint32_t, kSteps>& sineTable()
{
    static const std::array<std::uint32_t, kSteps> table = [] {
        std::array<std::uint32_t, kSteps> t{};
        for (unsigned int i = 0; i < kSteps; ++i)
            t[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
        return t;
    }();
    return table;
}

// Left-rotation amounts, four per round.
constexpr unsigned int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t loadLittleEndian(const unsigned char* b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
        | std::uint32_t(b[3]) << 24;
}

} // namespace

void MD5Init(MD5_CTX* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
    context->bitCount = 0;
}

void MD5Transform(std::uint32_t state[4], const unsigned char block[kMd5BlockBytes])
{
    std::uint32_t x[16];
    for (std::size_t i = 0; i < 16; ++i)
        x[i] = loadLittleEndian(block + 4 * i);

    const auto& t = sineTable();
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned int i = 0; i < kSteps; ++i) {
        const unsigned int round = i / 16;
        std::uint32_t f;
        unsigned int word;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            word = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            word = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * i) % 16;
            break;
        }
        const std::uint32_t rotated = std::rotl(a + f + x[word] + t[i], int(kShifts[round][i % 4]));
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int length)
{
    unsigned int used = static_cast<unsigned int>((context->bitCount / 8) % kMd5BlockBytes);
    context->bitCount += std::uint64_t(length) * 8;
    while (length > 0) {
        const unsigned int take = std::min(length, kMd5BlockBytes - used);
        std::memcpy(context->buffer + used, input, take);
        used += take;
        input += take;
        length -= take;
        if (used == kMd5BlockBytes) {
            MD5Transform(context->state, context->buffer);
            used = 0;
        }
    }
}

void MD5Final(unsigned char digest[kMd5DigestBytes], MD5_CTX* context)
{
    // Padding: one 1 bit, zeros up to 56 bytes into a block, then the
    // message length in bits, little-endian.
    unsigned char length[kLengthBytes];
    for (unsigned int i = 0; i < kLengthBytes; ++i)
        length[i] = static_cast<unsigned char>(context->bitCount >> (8 * i));
    const unsigned int used = static_cast<unsigned int>((context->bitCount / 8) % kMd5BlockBytes);
    const unsigned int lengthAt = kMd5BlockBytes - kLengthBytes;
    const unsigned int padding = used < lengthAt ? lengthAt - used : kMd5BlockBytes + lengthAt - used;
    unsigned char pad[kMd5BlockBytes] = {0x80};
    MD5Update(context, pad, padding);
    MD5Update(context, length, kLengthBytes);

    for (unsigned int i = 0; i < kMd5DigestBytes; ++i)
        digest[i] = static_cast<unsigned char>(context->state[i / 4] >> (8 * (i % 4)));
    std::memset(context, 0, sizeof *context);
}

void md5_calc(unsigned char* digest, const unsigned char* in, unsigned int length)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, in, length);
    MD5Final(digest, &context);
}
