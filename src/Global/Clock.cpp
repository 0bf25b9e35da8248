#include "Global/Clock.h"

#include <atomic>
#include <chrono>

namespace tarn {
namespace {

std::atomic<MonotonicSource> g_monotonic{nullptr};
std::atomic<WallSource> g_wall{nullptr};

} // namespace

ClockSources setClock(ClockSources sources)
{
    return {g_monotonic.exchange(sources.monotonic, std::memory_order_acq_rel),
        g_wall.exchange(sources.wall, std::memory_order_acq_rel)};
}

ClockSources currentClock()
{
    return {g_monotonic.load(std::memory_order_acquire), g_wall.load(std::memory_order_acquire)};
}

timespec monotonicNow()
{
    if (const MonotonicSource source = g_monotonic.load(std::memory_order_acquire))
        return source();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

std::int64_t wallNowMs()
{
    if (const WallSource source = g_wall.load(std::memory_order_acquire))
        return source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t wallNowSeconds()
{
    // Rounded down, as time() counts whole seconds.
    using namespace std::chrono;
    return floor<seconds>(milliseconds(wallNowMs())).count();
}

} // namespace tarn
