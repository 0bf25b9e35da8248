#pragma once

// Numbered maps of kept records (queued messages, kept requests, stashed
// requests). Each map has its own mutex and counter; a number is the value
// one atomic increment returns, so the first is 1 and two threads never get
// the same one.
//
// Every entry remembers when it was kept (GetTickCount, milliseconds). A
// request whose answer never comes (its device hung, or the module answers
// it by a notification alone) would otherwise stay for the life of the
// process: its owner takes the entries older than a time limit
// (takeKeptBefore) and ends each as its failure.

#include "Global/TickCount.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

template <typename Value> struct KeptMap {
    struct Kept {
        Value value;
        std::int64_t keptAtMs;
    };

    std::mutex mutex;
    std::map<uint32_t, Kept> entries;
    std::atomic<uint32_t> counter{0};

    uint32_t nextNumber() { return counter.fetch_add(1) + 1; }

    // Keeps `value` under `number`, replacing one kept there.
    void keep(uint32_t number, Value value)
    {
        std::lock_guard lock(mutex);
        entries.insert_or_assign(number, Kept{std::move(value), GetTickCount()});
    }

    // Keeps `value` under a new number and returns it.
    uint32_t keepNew(Value value)
    {
        const uint32_t number = nextNumber();
        keep(number, std::move(value));
        return number;
    }

    // Takes the entry of `number` into `out`; 0, or -1 with `out` untouched.
    int take(uint32_t number, Value& out)
    {
        std::lock_guard lock(mutex);
        auto it = entries.find(number);
        if (it == entries.end())
            return -1;
        out = std::move(it->second.value);
        entries.erase(it);
        return 0;
    }

    // Copies the entry of `number` into `out`, leaving it kept; 0, or -1.
    int peek(uint32_t number, Value& out)
    {
        std::lock_guard lock(mutex);
        auto it = entries.find(number);
        if (it == entries.end())
            return -1;
        out = it->second.value;
        return 0;
    }

    // Takes the entry with the smallest number; 0, or -1 with `out` untouched.
    int takeFirst(Value& out)
    {
        std::lock_guard lock(mutex);
        if (entries.empty())
            return -1;
        out = std::move(entries.begin()->second.value);
        entries.erase(entries.begin());
        return 0;
    }

    // Takes every entry kept before `cutoffMs`, in the order of their numbers.
    std::vector<Value> takeKeptBefore(std::int64_t cutoffMs)
    {
        std::vector<Value> taken;
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.keptAtMs < cutoffMs) {
                taken.push_back(std::move(it->second.value));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return entries.size();
    }

    void clear()
    {
        std::lock_guard lock(mutex);
        entries.clear();
    }
};

// When the kept entries are looked over: at most once per `everyMs`, so that
// a busy thread does not walk its map for each message.
class KeptSweepPace {
public:
    explicit KeptSweepPace(std::int64_t everyMs)
        : m_everyMs(everyMs)
    {
    }

    // True at most once per interval, for the first caller after it.
    bool due(std::int64_t nowMs)
    {
        std::int64_t next = m_nextMs.load();
        return nowMs >= next && m_nextMs.compare_exchange_strong(next, nowMs + m_everyMs);
    }

private:
    const std::int64_t m_everyMs;
    std::atomic<std::int64_t> m_nextMs{0};
};
