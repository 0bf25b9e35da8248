/*
 * Holds the process-wide pointer to the clock in use, at first the real steady clock; a
 * replacement is not owned and must outlive its use.
 */
#include "Clock.h"

#include <atomic>

namespace talvo {

namespace {

class SteadyClock final : public Clock {
public:
    SteadyTime now() override { return std::chrono::steady_clock::now(); }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, SteadyTime deadline,
        const std::function<bool()>& wake) override
    {
        return cv.wait_until(lock, deadline, wake);
    }
};

SteadyClock g_steady;
std::atomic<Clock*> g_clock{&g_steady};

} // namespace

Clock& pacingClock() { return *g_clock.load(std::memory_order_acquire); }

void setPacingClock(Clock* clock)
{
    // Pairs with the acquire load, so readers see a fully built clock.
    g_clock.store(clock != nullptr ? clock : &g_steady, std::memory_order_release);
}

} // namespace talvo
