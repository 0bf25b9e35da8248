/*
 * Turns the library's callbacks into a list that a measuring thread can search and wait on.
 * callback appends under the mutex and wakes the waiters, and waitFor scans the list under the
 * same mutex, so a match function must not call back into the host.
 */
#include "BenchHost.h"

#include <algorithm>
#include <cstring>

namespace tarn::bench {

void BenchHost::callback(
    tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char*, unsigned long n, void* user)
{
    // Stamped before the lock is taken, so waiting for a busy mutex does not add to the measured
    // time.
    Arrival arrival{static_cast<int>(type), code, p1, p2, p3, n, Clock::now(), std::nullopt};
    if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_RECORD_FOUND && p3 >= 0 && s1) {
        arrival.record.emplace();
        std::memcpy(&*arrival.record, s1, sizeof(tagTarn_RecordInfo));
    }
    auto* host = static_cast<BenchHost*>(user);
    {
        std::lock_guard lock(host->m_mutex);
        host->m_arrivals.push_back(arrival);
    }
    host->m_arrived.notify_all();
}

std::optional<Arrival> BenchHost::waitFor(const std::function<bool(const Arrival&)>& match,
    Clock::time_point since, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    std::optional<Arrival> found;
    // Each wake looks only at what arrived since the last look: a download
    // brings thousands of messages, and the callback waits while we look.
    std::size_t looked = 0;
    m_arrived.wait_for(lock, limit, [&] {
        // clear may empty the list while a waiter sleeps; without the bound the start would lie
        // past the end.
        const auto from
            = m_arrivals.begin() + static_cast<std::ptrdiff_t>(std::min(looked, m_arrivals.size()));
        const auto it = std::find_if(
            from, m_arrivals.end(), [&](const Arrival& a) { return a.at >= since && match(a); });
        looked = m_arrivals.size();
        if (it != m_arrivals.end())
            found = *it;
        return found.has_value();
    });
    return found;
}

void BenchHost::clear()
{
    std::lock_guard lock(m_mutex);
    m_arrivals.clear();
}

} // namespace tarn::bench
