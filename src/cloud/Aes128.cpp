#include "cloud/Aes128.h"

#include <cstring>

namespace AES_API {

const std::array<unsigned char, 256> SBox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, //
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, //
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, //
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, //
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84, //
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf, //
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, //
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, //
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, //
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, //
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79, //
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08, //
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, //
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, //
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, //
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16, //
};

const std::array<unsigned char, 256> InvSBox = [] {
    std::array<unsigned char, 256> inverse{};
    for (std::size_t i = 0; i < SBox.size(); ++i)
        inverse[SBox[i]] = static_cast<unsigned char>(i);
    return inverse;
}();

std::array<unsigned char, kRoundKeyTableBytes> g_roundKeyTable{};

} // namespace AES_API

namespace {

using namespace AES_API;
using Block = unsigned char[kBlockBytes];

constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kKeyWords = kKeyBytes / kWordBytes;
constexpr unsigned char kRoundConstants[kRounds]
    = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr unsigned char xtime(unsigned char b)
{
    return static_cast<unsigned char>((b << 1) ^ ((b & 0x80) != 0 ? 0x1b : 0x00));
}

constexpr unsigned char multiply(unsigned char a, unsigned char b)
{
    unsigned char product = 0;
    for (; b != 0; b = static_cast<unsigned char>(b >> 1), a = xtime(a)) {
        if ((b & 1) != 0)
            product = static_cast<unsigned char>(product ^ a);
    }
    return product;
}

void addRoundKey(Block state, std::size_t round)
{
    const unsigned char* key = &g_roundKeyTable[round * kBlockBytes];
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        state[i] = static_cast<unsigned char>(state[i] ^ key[i]);
}

void substitute(Block state, const std::array<unsigned char, 256>& box)
{
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        state[i] = box[state[i]];
}

// The state is column-major: byte r + 4c is row r of column c. Row r moves
// r columns to the left (right for the inverse).
void shiftRows(Block state, bool inverse)
{
    Block shifted;
    for (std::size_t column = 0; column < 4; ++column) {
        for (std::size_t row = 0; row < 4; ++row) {
            const std::size_t from = inverse ? (column + 4 - row) % 4 : (column + row) % 4;
            shifted[row + 4 * column] = state[row + 4 * from];
        }
    }
    std::memcpy(state, shifted, kBlockBytes);
}

void mixColumns(Block state, const unsigned char (&matrix)[4])
{
    for (std::size_t column = 0; column < 4; ++column) {
        unsigned char* c = &state[4 * column];
        const unsigned char in[4] = {c[0], c[1], c[2], c[3]};
        for (std::size_t row = 0; row < 4; ++row) {
            unsigned char sum = 0;
            for (std::size_t k = 0; k < 4; ++k)
                sum = static_cast<unsigned char>(sum ^ multiply(in[(row + k) % 4], matrix[k]));
            c[row] = sum;
        }
    }
}

constexpr unsigned char kMix[4] = {0x02, 0x03, 0x01, 0x01};
constexpr unsigned char kInverseMix[4] = {0x0e, 0x0b, 0x0d, 0x09};

void encryptBlock(Block state)
{
    addRoundKey(state, 0);
    for (std::size_t round = 1; round <= kRounds; ++round) {
        substitute(state, SBox);
        shiftRows(state, false);
        if (round != kRounds)
            mixColumns(state, kMix);
        addRoundKey(state, round);
    }
}

void decryptBlock(Block state)
{
    addRoundKey(state, kRounds);
    for (std::size_t round = kRounds; round-- > 0;) {
        shiftRows(state, true);
        substitute(state, InvSBox);
        addRoundKey(state, round);
        if (round != 0)
            mixColumns(state, kInverseMix);
    }
}

template <typename BlockOp>
void copyAndProcess(const unsigned char* in, unsigned char* out, unsigned int length, BlockOp process)
{
    if (in == nullptr || out == nullptr)
        return;
    if (in != out)
        std::memmove(out, in, length);
    for (unsigned int offset = 0; length - offset >= kBlockBytes; offset += kBlockBytes)
        process(out + offset);
}

} // namespace

void AES_Init(const unsigned char* key)
{
    if (key == nullptr)
        return;
    unsigned char* words = g_roundKeyTable.data();
    std::memcpy(words, key, kKeyBytes);
    for (std::size_t i = kKeyWords; i < g_roundKeyTable.size() / kWordBytes; ++i) {
        unsigned char word[kWordBytes];
        std::memcpy(word, &words[(i - 1) * kWordBytes], kWordBytes);
        if (i % kKeyWords == 0) {
            const unsigned char first = word[0];
            word[0] = static_cast<unsigned char>(SBox[word[1]] ^ kRoundConstants[i / kKeyWords - 1]);
            word[1] = SBox[word[2]];
            word[2] = SBox[word[3]];
            word[3] = SBox[first];
        }
        for (std::size_t b = 0; b < kWordBytes; ++b)
            words[i * kWordBytes + b]
                = static_cast<unsigned char>(words[(i - kKeyWords) * kWordBytes + b] ^ word[b]);
    }
}

void AES_Encrypt(const unsigned char* in, unsigned char* out, unsigned int length)
{
    copyAndProcess(in, out, length, encryptBlock);
}

void AES_Decrypt(unsigned char* out, const unsigned char* in, unsigned int length)
{
    copyAndProcess(in, out, length, decryptBlock);
}
