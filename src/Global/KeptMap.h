#pragma once

// Numbered maps of kept records (queued messages, kept requests, stashed
// requests). Each map has its own mutex and counter; a number is the value
// one atomic increment returns, so the first is 1 and two threads never get
// the same one.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

template <typename Value> struct KeptMap {
    std::mutex mutex;
    std::map<uint32_t, Value> entries;
    std::atomic<uint32_t> counter{0};

    uint32_t nextNumber() { return counter.fetch_add(1) + 1; }

    // Keeps `value` under `number`, replacing one kept there.
    void keep(uint32_t number, Value value)
    {
        std::lock_guard lock(mutex);
        entries.insert_or_assign(number, std::move(value));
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
        out = std::move(it->second);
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
        out = it->second;
        return 0;
    }

    // Takes the entry with the smallest number; 0, or -1 with `out` untouched.
    int takeFirst(Value& out)
    {
        std::lock_guard lock(mutex);
        if (entries.empty())
            return -1;
        out = std::move(entries.begin()->second);
        entries.erase(entries.begin());
        return 0;
    }

    void clear()
    {
        std::lock_guard lock(mutex);
        entries.clear();
    }
};
