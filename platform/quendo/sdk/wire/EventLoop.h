#pragma once

// One thread that waits on every socket of its owner with epoll, so that a
// thousand idle links cost one thread and no polling. Tasks posted from other
// threads and a periodic tick run on the same thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace quendo::wire {

class Watcher {
public:
    virtual ~Watcher() = default;
    // Runs on the loop thread with the epoll events of the watched descriptor.
    virtual void onReady(std::uint32_t events) = 0;
};

class EventLoop {
public:
    using WatchId = std::uint64_t;

    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The tick runs on the loop thread about every `period`; set it before start().
    void setTick(std::chrono::milliseconds period, std::function<void()> tick);
    bool start();
    // Joins the thread; the watchers are released. Not from the loop thread.
    void stop();

    void post(std::function<void()> task);

    // Any thread. The loop keeps the watcher alive while it is watched.
    WatchId watch(int fd, std::uint32_t events, std::shared_ptr<Watcher> watcher);
    bool modify(WatchId id, int fd, std::uint32_t events);
    // Stops watching; events already taken from the kernel are dropped.
    void unwatch(WatchId id, int fd);

private:
    void run();
    void runTasks();
    std::shared_ptr<Watcher> find(WatchId id);

    int m_epoll = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    std::unordered_map<WatchId, std::shared_ptr<Watcher>> m_watchers;
    WatchId m_nextId = 1;

    std::chrono::milliseconds m_tickPeriod{0};
    std::function<void()> m_tick;
};

} // namespace quendo::wire
