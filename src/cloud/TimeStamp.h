#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace PELL_QUENDO {

// Milliseconds of a monotonic clock (time since system start, never wall-clock
// time). The signer takes it from outside so that tests can fix the time.
using MonotonicMillis = std::function<std::int64_t()>;

// CLOCK_MONOTONIC as seconds x 1000 + nanoseconds / 1000000.
std::int64_t systemMonotonicMillis();

// A new time-stamp text: the process-wide counter (1 to 9999999, then 1 again)
// as 7 digits with leading zeros, then the clock's milliseconds unpadded.
// Every caller advances the same counter.
std::string getEncTimMillis(const MonotonicMillis& clock);
std::string getEncTimMillis();

} // namespace PELL_QUENDO
