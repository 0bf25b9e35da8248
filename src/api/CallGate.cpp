#include "api/CallGate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarn::api {
namespace {

// How often the stop cancels the searches again while calls remain.
constexpr std::chrono::milliseconds kRecancelSlice{50};

struct Gate {
    std::mutex mutex;
    std::condition_variable left;
    bool started = false;
    bool stopping = false;
    int inFlight = 0;
};

Gate& gate()
{
    static Gate instance;
    return instance;
}

} // namespace

Call::Call(Needs needs)
{
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    m_admitted = !g.stopping && (needs == Needs::NotStopping || g.started);
    if (m_admitted)
        ++g.inFlight;
}

Call::~Call()
{
    if (!m_admitted)
        return;
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    if (--g.inFlight == 0)
        g.left.notify_all();
}

void markStarted()
{
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    g.started = true;
}

void closeForStop()
{
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    g.stopping = true;
}

void waitForCallsInFlight(void (*cancel)())
{
    Gate& g = gate();
    std::unique_lock lock(g.mutex);
    while (g.inFlight > 0) {
        // Not under the gate's lock: a cancel may wait for what a call holds.
        lock.unlock();
        cancel();
        lock.lock();
        g.left.wait_for(lock, kRecancelSlice, [&g] { return g.inFlight == 0; });
    }
}

void markStopped()
{
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    g.started = false;
    g.stopping = false;
}

} // namespace tarn::api
