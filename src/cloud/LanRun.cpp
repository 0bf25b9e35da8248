#include "cloud/LanRun.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// How soon a cancel, or the end of the call, is seen by a thread waiting on
// a silent socket.
constexpr qint64 kCancelSliceMs = 100;

} // namespace

LanRunTimer::LanRunTimer(int waitMs, const std::atomic<std::uint64_t>& cancelGeneration)
    : m_deadline(std::max(waitMs, 0))
    , m_cancelGeneration(cancelGeneration)
    , m_startGeneration(cancelGeneration.load())
{
}

bool LanRunTimer::expired() const
{
    return m_deadline.hasExpired() || m_cancelGeneration.load() != m_startGeneration;
}

bool LanRunTimer::waitForDatagram(
    LanSocket& socket, QDeadlineTimer earlier, const std::function<bool()>& done) const
{
    while (!expired() && !(done && done())) {
        const QDeadlineTimer until = std::min({m_deadline, earlier, QDeadlineTimer(kCancelSliceMs)});
        if (socket.waitForDatagram(until))
            return true;
        if (earlier.hasExpired())
            return false;
    }
    return false;
}

void runPerAddress(
    const QList<LanLocalAddress>& addresses, const std::function<void(const LanLocalAddress&)>& body)
{
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(addresses.size()));
    for (const LanLocalAddress& address : addresses)
        threads.emplace_back(body, std::cref(address));
    for (std::thread& thread : threads)
        thread.join();
}
