#include "Global/Des.h"

#include "Global/DesTables.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using namespace des_tables;

constexpr int kBlockBits = 64;
constexpr int kKeyBits = 56;
constexpr int kKeyHalfBits = 28;
constexpr int kSBoxCount = 8;
constexpr int kSBoxInputBits = 6;
constexpr int kSBoxOutputBits = 4;
constexpr int kTripleKeyBytes = 2 * kDesBlockBytes;

void toBits(const char* bytes, bool* bits, int count)
{
    for (int i = 0; i < count; ++i)
        bits[i] = (static_cast<unsigned char>(bytes[i / 8]) >> (7 - i % 8)) & 1;
}

void toBytes(const bool* bits, char* bytes, int count)
{
    std::memset(bytes, 0, count / 8);
    for (int i = 0; i < count; ++i)
        bytes[i / 8] = static_cast<char>(bytes[i / 8] | bits[i] << (7 - i % 8));
}

// out[i] = in[table[i] - 1]; `out` must not be `in`.
void permute(bool* out, const bool* in, const std::uint8_t* table, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = in[table[i] - 1];
}

void rotateLeft(bool* half, int by) { std::rotate(half, half + by, half + kKeyHalfBits); }

void xorInto(bool* target, const bool* other, int count)
{
    for (int i = 0; i < count; ++i)
        target[i] ^= other[i];
}

struct KeySchedule {
    bool subKeys[kDesRounds][kDesSubKeyBits];
};

bool runDes(char* out, const char* in, long length, const char* key, int keyLength, bool decrypt)
{
    if (out == nullptr || in == nullptr || key == nullptr || length <= 0 || keyLength < 0)
        return false;
    char padded[kTripleKeyBytes] = {};
    std::memcpy(padded, key, std::min(keyLength, kTripleKeyBytes));
    const bool triple = keyLength > kDesBlockBytes;

    KeySchedule k1;
    KeySchedule k2;
    SetSubKey(k1.subKeys, padded);
    if (triple)
        SetSubKey(k2.subKeys, padded + kDesBlockBytes);

    const long blocks = (length + kDesBlockBytes - 1) / kDesBlockBytes;
    for (long i = 0; i < blocks; ++i) {
        char* block = out + i * kDesBlockBytes;
        DES(block, in + i * kDesBlockBytes, k1.subKeys, decrypt);
        if (triple) {
            DES(block, block, k2.subKeys, !decrypt);
            DES(block, block, k1.subKeys, decrypt);
        }
    }
    return true;
}

} // namespace

void SetSubKey(bool subKeys[kDesRounds][kDesSubKeyBits], const char* key)
{
    bool keyBits[kBlockBits];
    toBits(key, keyBits, kBlockBits);
    bool halves[kKeyBits];
    permute(halves, keyBits, kPermutedChoice1, kKeyBits);
    for (int round = 0; round < kDesRounds; ++round) {
        rotateLeft(halves, kKeyShifts[round]);
        rotateLeft(halves + kKeyHalfBits, kKeyShifts[round]);
        permute(subKeys[round], halves, kPermutedChoice2, kDesSubKeyBits);
    }
}

void F_func(bool in[kDesHalfBits], const bool subKey[kDesSubKeyBits])
{
    bool expanded[kDesSubKeyBits];
    permute(expanded, in, kExpansion, kDesSubKeyBits);
    xorInto(expanded, subKey, kDesSubKeyBits);

    bool substituted[kDesHalfBits];
    for (int box = 0; box < kSBoxCount; ++box) {
        const bool* six = expanded + std::ptrdiff_t(box) * kSBoxInputBits;
        const int row = six[0] << 1 | six[5];
        const int column = six[1] << 3 | six[2] << 2 | six[3] << 1 | six[4];
        const int value = kSBoxes[box][row][column];
        for (int bit = 0; bit < kSBoxOutputBits; ++bit)
            substituted[box * kSBoxOutputBits + bit] = (value >> (kSBoxOutputBits - 1 - bit)) & 1;
    }
    permute(in, substituted, kRoundPermutation, kDesHalfBits);
}

void DES(char* out, const char* in, const bool subKeys[kDesRounds][kDesSubKeyBits], bool decrypt)
{
    bool inputBits[kBlockBits];
    toBits(in, inputBits, kBlockBits);
    bool state[kBlockBits];
    permute(state, inputBits, kInitialPermutation, kBlockBits);

    bool* left = state;
    bool* right = state + kDesHalfBits;
    for (int round = 0; round < kDesRounds; ++round) {
        bool next[kDesHalfBits];
        std::copy(right, right + kDesHalfBits, next);
        F_func(next, subKeys[decrypt ? kDesRounds - 1 - round : round]);
        xorInto(next, left, kDesHalfBits);
        std::copy(right, right + kDesHalfBits, left);
        std::copy(next, next + kDesHalfBits, right);
    }

    // The halves leave swapped, through the inverse of the initial permutation.
    bool preOutput[kBlockBits];
    std::copy(right, right + kDesHalfBits, preOutput);
    std::copy(left, left + kDesHalfBits, preOutput + kDesHalfBits);
    bool outputBits[kBlockBits];
    for (int i = 0; i < kBlockBits; ++i)
        outputBits[kInitialPermutation[i] - 1] = preOutput[i];
    toBytes(outputBits, out, kBlockBits);
}

bool DesEncrypt(char* out, const char* in, long length, const char* key, int keyLength)
{
    return runDes(out, in, length, key, keyLength, false);
}

bool DesDecrypt(char* out, const char* in, long length, const char* key, int keyLength)
{
    return runDes(out, in, length, key, keyLength, true);
}
