#include "Global/TickCount.h"

#include <atomic>

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

timespec systemMonotonic()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

std::atomic<tarn::MonotonicSource> g_source{&systemMonotonic};

} // namespace

std::int64_t GetTickCount()
{
    const timespec now = g_source.load(std::memory_order_acquire)();
    return static_cast<std::int64_t>(now.tv_sec) * kMillisecondsPerSecond
        + static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerMillisecond;
}

namespace tarn {

MonotonicSource setMonotonicSource(MonotonicSource source)
{
    return g_source.exchange(source != nullptr ? source : &systemMonotonic, std::memory_order_acq_rel);
}

} // namespace tarn
