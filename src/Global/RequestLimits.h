#pragma once

#include <cstdint>

// How long a kept request waits for its answer. Then it is ended as timed
// out (TARN_CLIENT_ERROR_TIMEOUT), as if its answer had said so, and a late
// answer finds nothing to answer. Longer than the device SDK's longest wait
// for one reply (120 s) with a login (up to 60 s) before it, so that a slow
// answer is not cut short.
inline constexpr std::int64_t kRequestAnswerLimitMs = 180'000;

// How often the kept requests are looked over for those past the limit.
inline constexpr std::int64_t kKeptSweepEveryMs = 1'000;
