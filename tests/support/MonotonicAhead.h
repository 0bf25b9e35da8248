#pragma once

// While it lives, the library's monotonic clock (GetTickCount) runs ahead of
// the system's by what the test has advanced it: time-outs pass without
// waiting for them.

#include "Global/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace tarn::test {

class MonotonicAhead {
public:
    MonotonicAhead()
        : m_previous(tarn::setClock({&now, tarn::currentClock().wall}))
    {
    }
    ~MonotonicAhead()
    {
        tarn::setClock(m_previous);
        s_aheadMs = 0;
    }
    MonotonicAhead(const MonotonicAhead&) = delete;
    MonotonicAhead& operator=(const MonotonicAhead&) = delete;

    void advance(std::chrono::milliseconds by) { s_aheadMs += by.count(); }

private:
    static timespec now()
    {
        constexpr std::int64_t kNsPerMs = 1'000'000;
        constexpr std::int64_t kNsPerSecond = 1'000'000'000;
        constexpr std::int64_t kMsPerSecond = 1000;
        const std::int64_t ahead = s_aheadMs.load();
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        const std::int64_t ns = t.tv_nsec + ahead % kMsPerSecond * kNsPerMs;
        t.tv_sec += static_cast<time_t>(ahead / kMsPerSecond + ns / kNsPerSecond);
        t.tv_nsec = static_cast<long>(ns % kNsPerSecond);
        return t;
    }

    static inline std::atomic<std::int64_t> s_aheadMs{0};
    tarn::ClockSources m_previous;
};

} // namespace tarn::test
