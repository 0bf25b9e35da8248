#pragma once

#include <cstdint>

// The tables of FIPS 46-3. Permutation entries are 1-based bit positions of
// the input, most significant bit of the first byte being bit 1.
namespace des_tables {

extern const std::uint8_t kInitialPermutation[64];
extern const std::uint8_t kExpansion[48];
extern const std::uint8_t kRoundPermutation[32];
extern const std::uint8_t kPermutedChoice1[56];
extern const std::uint8_t kPermutedChoice2[48];
extern const std::uint8_t kKeyShifts[16];
extern const std::uint8_t kSBoxes[8][4][16];

} // namespace des_tables
