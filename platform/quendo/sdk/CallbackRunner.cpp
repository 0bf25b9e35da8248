#include "CallbackRunner.h"

#include <algorithm>

namespace quendo::sdk {

void CallbackRunner::start()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void CallbackRunner::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
    m_thread = std::thread();
}

void CallbackRunner::post(CallbackTag tag, std::function<void()> call)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_queue.push_back({tag, std::move(call)});
    }
    m_wake.notify_one();
}

void CallbackRunner::waitUntilNoneRuns(const Match& match)
{
    std::unique_lock lock(m_mutex);
    if (onRunnerThread())
        return;
    m_finished.wait(lock, [&] { return !m_running || !match(m_current); });
}

void CallbackRunner::retire(const Match& match)
{
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_queue, [&](const Task& task) { return match(task.tag); });
    }
    waitUntilNoneRuns(match);
}

void CallbackRunner::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        Task task = std::move(m_queue.front());
        m_queue.pop_front();
        m_running = true;
        m_current = task.tag;
        lock.unlock();
        task.call();
        task.call = nullptr; // what the call captured goes before a stop call may free it
        lock.lock();
        m_running = false;
        m_finished.notify_all();
    }
}

} // namespace quendo::sdk
