#pragma once

// The host's side of a soak run: the message callback. It tallies messages,
// remembers the running downloads' ids, and now and then calls exported
// functions from inside the callback as a host reacting to a message would.

#include "TarnClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tarn::soak {

class SoakHost {
public:
    explicit SoakHost(std::uint64_t seed)
        : m_seed(seed)
    {
    }

    static void callback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user);

    // Calls from inside the callback are made only while this is on.
    void allowNestedCalls(bool on) { m_nested = on; }

    // Waits for a message of (type, code) that arrives from now on.
    bool waitFor(int type, int code, std::chrono::seconds limit);
    // Waits until `count` messages of (type, code) have arrived in all.
    bool waitForCount(int type, int code, std::uint64_t count, std::chrono::seconds limit);
    // A download that has reported progress and not its end, if any.
    std::optional<int> runningDownload();

    std::uint64_t messages() const { return m_total.load(); }
    std::uint64_t nestedCalls() const { return m_nestedCalls.load(); }
    // Device record searches that have ended (each ends with one message).
    std::uint64_t recordQueryEnds() const { return m_queryEnds.load(); }
    std::map<std::pair<int, int>, std::uint64_t> tally() const;

private:
    void note(int type, int code, int p3);
    void reactInside(int type, int code, long device, int window);

    const std::uint64_t m_seed;
    std::atomic<bool> m_nested{false};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<std::uint64_t> m_nestedCalls{0};
    std::atomic<std::uint64_t> m_queryEnds{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<std::pair<int, int>, std::uint64_t> m_tally;
    std::set<int> m_downloads;
};

} // namespace tarn::soak
