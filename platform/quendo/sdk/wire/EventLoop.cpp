/*
 * Runs one thread around epoll_wait that calls the watchers of ready descriptors, then the posted
 * tasks, then the tick if it is due. An eventfd registered beside the watched descriptors
 * interrupts the wait when a task is posted or the loop must stop. m_mutex guards the task queue
 * and the watcher map and is released before a watcher or task runs, so these may call post, watch
 * and unwatch themselves.
 */
#include "EventLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quendo::wire {
namespace {

// The wake descriptor's events carry this id; watchers start at 1.
constexpr EventLoop::WatchId kWakeId = 0;
constexpr int kEventsPerWait = 64;

} // namespace

EventLoop::EventLoop()
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll >= 0 && m_wake >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = kWakeId;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    }
}

EventLoop::~EventLoop()
{
    stop();
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

void EventLoop::setTick(std::chrono::milliseconds period, std::function<void()> tick)
{
    m_tickPeriod = period;
    m_tick = std::move(tick);
}

// Refuses when the constructor could not get a descriptor or an earlier thread has not been
// joined. m_stopping is cleared before the thread exists, or a restarted loop would end at once.
bool EventLoop::start()
{
    if (m_epoll < 0 || m_wake < 0 || m_thread.joinable())
        return false;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void EventLoop::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    m_thread.join();
    // Swapped into locals so that watchers and leftover tasks, which are dropped without running,
    // are destroyed after the lock is released.
    std::unordered_map<WatchId, std::shared_ptr<Watcher>> watchers;
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_mutex);
        watchers.swap(m_watchers);
        tasks.swap(m_tasks);
    }
}

void EventLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

EventLoop::WatchId EventLoop::watch(int fd, std::uint32_t events, std::shared_ptr<Watcher> watcher)
{
    // Held from registration to insertion: if an event arrives in between, find() waits until the
    // watcher is in the map.
    std::lock_guard lock(m_mutex);
    const WatchId id = m_nextId++;
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return 0;
    m_watchers.emplace(id, std::move(watcher));
    return id;
}

bool EventLoop::modify(WatchId id, int fd, std::uint32_t events)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    return ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event) == 0;
}

void EventLoop::unwatch(WatchId id, int fd)
{
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    // Declared before the lock, so it is destroyed after the unlock.
    std::shared_ptr<Watcher> released;
    std::lock_guard lock(m_mutex);
    const auto it = m_watchers.find(id);
    if (it != m_watchers.end()) {
        // Released outside the map so that a destructor may call back in.
        released = std::move(it->second);
        m_watchers.erase(it);
    }
}

std::shared_ptr<Watcher> EventLoop::find(WatchId id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_watchers.find(id);
    return it == m_watchers.end() ? nullptr : it->second;
}

void EventLoop::runTasks()
{
    // The swap lets tasks run unlocked; a task posted by one of them waits for the next round,
    // which its wake write starts.
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks)
        task();
}

void EventLoop::run()
{
    auto nextTick = std::chrono::steady_clock::now() + m_tickPeriod;
    std::array<epoll_event, kEventsPerWait> events{};
    while (!m_stopping) {
        int timeoutMs = -1;
        if (m_tick) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                nextTick - std::chrono::steady_clock::now());
            timeoutMs = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        const int count = ::epoll_wait(m_epoll, events.data(), kEventsPerWait, timeoutMs);
        if (count < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            if (events[i].data.u64 == kWakeId) {
                std::uint64_t value = 0;
                [[maybe_unused]] const ssize_t got = ::read(m_wake, &value, sizeof value);
                continue;
            }
            // The local shared pointer keeps the watcher alive through onReady even if it is
            // unwatched meanwhile.
            if (const auto watcher = find(events[i].data.u64))
                watcher->onReady(events[i].events);
        }
        runTasks();
        if (m_tick && std::chrono::steady_clock::now() >= nextTick) {
            m_tick();
            // Counted from the end of the tick: with a period of 1000 ms and a tick that takes 200
            // ms, ticks start about 1200 ms apart, and missed ones are not made up.
            nextTick = std::chrono::steady_clock::now() + m_tickPeriod;
        }
    }
}

} // namespace quendo::wire
