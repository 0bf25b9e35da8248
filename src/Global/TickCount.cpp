#include "Global/TickCount.h"

#include "Global/Clock.h"

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

} // namespace

std::int64_t GetTickCount()
{
    const timespec now = tarn::monotonicNow();
    return static_cast<std::int64_t>(now.tv_sec) * kMillisecondsPerSecond
        + static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerMillisecond;
}
