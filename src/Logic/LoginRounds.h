#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

// Queues of device ids waiting for the login module, each id at most once per
// queue set. A thread that waits for work wakes as soon as an id arrives or
// the queue is stopped.
class DeviceIdQueue {
public:
    // Removes the id, then appends it.
    void add(long id);
    void remove(long id);
    // Takes the front id; nothing when empty.
    std::optional<long> take();
    std::size_t size() const;
    // Waits until an id is queued, the queue is stopped or `limit` passes;
    // false once stopped.
    bool waitForWork(std::chrono::milliseconds limit);
    void stop();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<long> m_ids;
    bool m_stopped = false;
};

// The two login rounds under one lock: an id is in one of them at most.
class LoginRounds {
public:
    enum class Round { First, Secondary };
    struct Taken {
        long id;
        Round round;
    };

    void add(long id, Round round);
    void remove(long id);
    // The front of the first round, else of the secondary one.
    std::optional<Taken> take();
    bool contains(long id, Round round) const;
    bool waitForWork(std::chrono::milliseconds limit);
    void stop();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<long> m_first;
    std::deque<long> m_secondary;
    bool m_stopped = false;
};

// A stop flag with pauses that end at once when it is raised.
class StopSignal {
public:
    // Sleeps `limit`; false when stopped (before or during the pause).
    bool pause(std::chrono::milliseconds limit);
    void stop();
    void reset();
    bool stopped() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
};
