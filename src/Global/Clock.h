#pragma once

#include <cstdint>
#include <ctime>

// The library's two clocks: the monotonic one that times intervals and
// time-outs (GetTickCount), and the wall clock that names and stamps
// recordings and downloads. Everything reads them here, so a test that
// replaces them moves every user at once.

namespace tarn {

using MonotonicSource = timespec (*)();
using WallSource = std::int64_t (*)(); // milliseconds since 1970 UTC

// A null member stands for the system's clock.
struct ClockSources {
    MonotonicSource monotonic = nullptr;
    WallSource wall = nullptr;
};

// Puts both clocks in place at once and returns those in place before. Tests
// use it to pass time without waiting; {} restores the system's clocks.
ClockSources setClock(ClockSources sources);

// The clocks in place now, for a test that replaces one and keeps the other.
ClockSources currentClock();

timespec monotonicNow();
std::int64_t wallNowMs();
std::int64_t wallNowSeconds();

} // namespace tarn
