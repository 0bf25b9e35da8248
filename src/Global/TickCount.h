#pragma once

#include <cstdint>

// Milliseconds of the monotonic clock: seconds x 1000 plus nanoseconds / 10^6,
// rounded toward zero. Never decreases within one run. Reads the library's
// monotonic clock (Global/Clock.h).
std::int64_t GetTickCount();
