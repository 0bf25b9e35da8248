#pragma once

#include <cstdint>

// The MD5 message digest of RFC 1321.

constexpr unsigned int kMd5DigestBytes = 16;
constexpr unsigned int kMd5BlockBytes = 64;

struct MD5_CTX {
    std::uint32_t state[4];               // a, b, c, d
    std::uint64_t bitCount;               // message bits so far
    unsigned char buffer[kMd5BlockBytes]; // the block being filled
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int length);
// Writes the digest and wipes the context.
void MD5Final(unsigned char digest[kMd5DigestBytes], MD5_CTX* context);
// Mixes one 64-byte block into the state.
void MD5Transform(std::uint32_t state[4], const unsigned char block[kMd5BlockBytes]);

// The digest of one buffer.
void md5_calc(unsigned char* digest, const unsigned char* in, unsigned int length);
