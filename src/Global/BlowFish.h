#pragma once

#include "Global/BlowFishTables.h"

#include <array>
#include <cstdint>

// A 64-bit cipher block as its two big-endian 32-bit halves.
struct SBlock {
    std::uint32_t m_uil = 0; // bytes 0 to 3
    std::uint32_t m_uir = 0; // bytes 4 to 7
};

// Chaining of CBlowFish's buffer forms.
enum BlowfishMode : int {
    BlowfishECB = 0, // every block alone
    BlowfishCBC = 1, // block XOR chain, then encrypted; the cipher block is the next chain
    BlowfishCFB = 2, // chain encrypted and XORed into the block; the cipher block is the next chain
};

// The Blowfish cipher: 64-bit blocks, 16 rounds, keys of 1 to 56 bytes
// (longer keys are cut to 56). Modes 1 and 2 start from the chain block given
// to the constructor and carry it on from call to call; ResetChain goes back
// to the initial value.
//
// Programming errors throw std::invalid_argument: a key of length 0, a buffer
// length that is 0 or no multiple of 8, or an unknown mode.
class CBlowFish {
public:
    static constexpr unsigned long kMaxKeyBytes = 56;
    static constexpr unsigned long kBlockBytes = 8;

    CBlowFish(const unsigned char* key, unsigned long keyLength, const SBlock& chain = SBlock{});

    void Encrypt(SBlock& block) const;
    void Decrypt(SBlock& block) const;

    // In place over n bytes.
    void Encrypt(unsigned char* buffer, unsigned long n, int mode = BlowfishECB);
    void Decrypt(unsigned char* buffer, unsigned long n, int mode = BlowfishECB);

    // From `in` to `out` (n bytes each; they may be the same buffer).
    void Encrypt(const unsigned char* in, unsigned char* out, unsigned long n, int mode = BlowfishECB);
    void Decrypt(const unsigned char* in, unsigned char* out, unsigned long n, int mode = BlowfishECB);

    void ResetChain() { m_chain = m_initialChain; }

private:
    std::uint32_t F(std::uint32_t half) const;
    SBlock chainKeystream() const; // the chain block enciphered, for CFB

    std::array<std::uint32_t, blowfish_tables::kPWords> m_p;
    std::array<std::array<std::uint32_t, blowfish_tables::kSBoxWords>, blowfish_tables::kSBoxes> m_s;
    SBlock m_initialChain;
    SBlock m_chain;
};
