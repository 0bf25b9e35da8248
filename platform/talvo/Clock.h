#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace talvo {

using SteadyTime = std::chrono::steady_clock::time_point;

// The clock that paces pictures. Tests replace it with a virtual clock so
// that speed and frame-rate pacing are checked without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual SteadyTime now() = 0;
    // Waits on `cv` (with `lock` held) until `wake()` holds or `deadline`
    // passes. Returns wake().
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
        SteadyTime deadline, const std::function<bool()>& wake)
        = 0;
};

Clock& pacingClock();
// Null restores the monotonic clock. Call while no port plays.
void setPacingClock(Clock* clock);

} // namespace talvo
