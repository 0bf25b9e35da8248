#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The cipher's initial P-array and S-boxes before any key is mixed in.
namespace blowfish_tables {

constexpr std::size_t kRounds = 16;
constexpr std::size_t kPWords = kRounds + 2;
constexpr std::size_t kSBoxes = 4;
constexpr std::size_t kSBoxWords = 256;

extern const std::array<std::uint32_t, kPWords> kInitialP;
extern const std::array<std::array<std::uint32_t, kSBoxWords>, kSBoxes> kInitialS;

} // namespace blowfish_tables
