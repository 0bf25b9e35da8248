#pragma once

// The host side of the measurements: the library's message callback, which
// stamps every message on arrival and wakes whoever waits for one.

#include "TarnClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tarn::bench {

using Clock = std::chrono::steady_clock;

struct Arrival {
    int type;
    int code;
    long device;
    int p2;
    int p3;
    unsigned long n;
    Clock::time_point at;
    std::optional<tagTarn_RecordInfo> record; // of a found device file
};

class BenchHost {
public:
    static void callback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user);

    // Waits until `match` holds for some message that arrived after
    // `since`; the first such message, or nothing after `limit`.
    std::optional<Arrival> waitFor(const std::function<bool(const Arrival&)>& match, Clock::time_point since,
        std::chrono::milliseconds limit);

    void clear();

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Arrival> m_arrivals;
};

} // namespace tarn::bench
