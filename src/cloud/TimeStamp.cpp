#include "cloud/TimeStamp.h"

#include <atomic>
#include <ctime>

namespace PELL_QUENDO {
namespace {

constexpr int kCounterMax = 9999999;
constexpr std::size_t kCounterDigits = 7;

std::atomic<int> g_timeStampCounter{0};

int nextCounter()
{
    int current = g_timeStampCounter.load();
    int next = 0;
    do {
        next = current < kCounterMax ? current + 1 : 1;
    } while (!g_timeStampCounter.compare_exchange_weak(current, next));
    return next;
}

} // namespace

std::int64_t systemMonotonicMillis()
{
    constexpr std::int64_t kMillisPerSecond = 1000;
    constexpr std::int64_t kNanosPerMilli = 1000000;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kMillisPerSecond + now.tv_nsec / kNanosPerMilli;
}

std::string getEncTimMillis(const MonotonicMillis& clock)
{
    std::string counter = std::to_string(nextCounter());
    counter.insert(0, kCounterDigits - counter.size(), '0');
    return counter + std::to_string(clock());
}

std::string getEncTimMillis() { return getEncTimMillis(systemMonotonicMillis); }

} // namespace PELL_QUENDO
