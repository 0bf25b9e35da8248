#include "Global/BlowFish.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

using blowfish_tables::kPWords;
using blowfish_tables::kRounds;

SBlock loadBlock(const unsigned char* bytes)
{
    auto word = [](const unsigned char* b) {
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    };
    return SBlock{word(bytes), word(bytes + 4)};
}

void storeBlock(const SBlock& block, unsigned char* bytes)
{
    auto put = [](std::uint32_t w, unsigned char* b) {
        b[0] = static_cast<unsigned char>(w >> 24);
        b[1] = static_cast<unsigned char>(w >> 16);
        b[2] = static_cast<unsigned char>(w >> 8);
        b[3] = static_cast<unsigned char>(w);
    };
    put(block.m_uil, bytes);
    put(block.m_uir, bytes + 4);
}

SBlock operator^(const SBlock& a, const SBlock& b) { return SBlock{a.m_uil ^ b.m_uil, a.m_uir ^ b.m_uir}; }

// Runs `step` over the n bytes block by block, after checking the arguments.
template <typename Step>
void forEachBlock(const unsigned char* in, unsigned char* out, unsigned long n, int mode, Step step)
{
    if (n == 0 || n % CBlowFish::kBlockBytes != 0)
        throw std::invalid_argument("Blowfish buffer length must be a positive multiple of 8");
    if (mode != BlowfishECB && mode != BlowfishCBC && mode != BlowfishCFB)
        throw std::invalid_argument("unknown Blowfish mode");
    for (unsigned long offset = 0; offset < n; offset += CBlowFish::kBlockBytes)
        storeBlock(step(loadBlock(in + offset)), out + offset);
}

} // namespace

CBlowFish::CBlowFish(const unsigned char* key, unsigned long keyLength, const SBlock& chain)
    : m_p(blowfish_tables::kInitialP)
    , m_s(blowfish_tables::kInitialS)
    , m_initialChain(chain)
    , m_chain(chain)
{
    if (key == nullptr || keyLength == 0)
        throw std::invalid_argument("Blowfish key must not be empty");
    keyLength = std::min(keyLength, kMaxKeyBytes);

    // The key is repeated cyclically over the P-array, four bytes a word.
    unsigned long k = 0;
    for (std::uint32_t& p : m_p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = word << 8 | key[k];
            k = (k + 1) % keyLength;
        }
        p ^= word;
    }

    // The cipher, keyed so far, replaces every entry of P and S in turn.
    SBlock block;
    auto refill = [&](std::uint32_t* words, std::size_t count) {
        for (std::size_t i = 0; i < count; i += 2) {
            Encrypt(block);
            words[i] = block.m_uil;
            words[i + 1] = block.m_uir;
        }
    };
    refill(m_p.data(), m_p.size());
    for (auto& box : m_s)
        refill(box.data(), box.size());
}

std::uint32_t CBlowFish::F(std::uint32_t half) const
{
    const std::uint32_t a = m_s[0][half >> 24];
    const std::uint32_t b = m_s[1][(half >> 16) & 0xFF];
    const std::uint32_t c = m_s[2][(half >> 8) & 0xFF];
    const std::uint32_t d = m_s[3][half & 0xFF];
    return ((a + b) ^ c) + d;
}

void CBlowFish::Encrypt(SBlock& block) const
{
    std::uint32_t left = block.m_uil;
    std::uint32_t right = block.m_uir;
    for (std::size_t round = 0; round < kRounds; ++round) {
        left ^= m_p[round];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_p[kRounds];
    left ^= m_p[kRounds + 1];
    block = SBlock{left, right};
}

void CBlowFish::Decrypt(SBlock& block) const
{
    std::uint32_t left = block.m_uil;
    std::uint32_t right = block.m_uir;
    for (std::size_t round = kPWords - 1; round > 1; --round) {
        left ^= m_p[round];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_p[1];
    left ^= m_p[0];
    block = SBlock{left, right};
}

SBlock CBlowFish::chainKeystream() const
{
    SBlock stream = m_chain;
    Encrypt(stream);
    return stream;
}

void CBlowFish::Encrypt(unsigned char* buffer, unsigned long n, int mode)
{
    Encrypt(buffer, buffer, n, mode);
}

void CBlowFish::Decrypt(unsigned char* buffer, unsigned long n, int mode)
{
    Decrypt(buffer, buffer, n, mode);
}

void CBlowFish::Encrypt(const unsigned char* in, unsigned char* out, unsigned long n, int mode)
{
    forEachBlock(in, out, n, mode, [this, mode](SBlock block) {
        if (mode == BlowfishECB) {
            Encrypt(block);
            return block;
        }
        if (mode == BlowfishCBC) {
            block = block ^ m_chain;
            Encrypt(block);
        } else {
            block = block ^ chainKeystream();
        }
        m_chain = block;
        return block;
    });
}

void CBlowFish::Decrypt(const unsigned char* in, unsigned char* out, unsigned long n, int mode)
{
    forEachBlock(in, out, n, mode, [this, mode](const SBlock cipher) {
        SBlock block = cipher;
        if (mode == BlowfishECB) {
            Decrypt(block);
            return block;
        }
        if (mode == BlowfishCBC) {
            Decrypt(block);
            block = block ^ m_chain;
        } else {
            block = cipher ^ chainKeystream();
        }
        m_chain = cipher;
        return block;
    });
}
