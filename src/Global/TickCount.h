#pragma once

#include <cstdint>
#include <ctime>

// Milliseconds of the monotonic clock: seconds x 1000 plus nanoseconds / 10^6,
// rounded toward zero. Never decreases within one run.
std::int64_t GetTickCount();

namespace tarn {

// Where GetTickCount reads the monotonic clock. Tests put a clock of their own
// here to pass time without waiting; null restores the system clock. Returns
// the source in place before.
using MonotonicSource = timespec (*)();
MonotonicSource setMonotonicSource(MonotonicSource source);

} // namespace tarn
