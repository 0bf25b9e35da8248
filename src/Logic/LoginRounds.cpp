#include "Logic/LoginRounds.h"

#include <algorithm>

namespace {

void eraseId(std::deque<long>& ids, long id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

std::optional<long> takeFront(std::deque<long>& ids)
{
    if (ids.empty())
        return std::nullopt;
    const long id = ids.front();
    ids.pop_front();
    return id;
}

} // namespace

void DeviceIdQueue::add(long id)
{
    {
        std::lock_guard lock(m_mutex);
        eraseId(m_ids, id);
        m_ids.push_back(id);
    }
    m_ready.notify_all();
}

void DeviceIdQueue::remove(long id)
{
    std::lock_guard lock(m_mutex);
    eraseId(m_ids, id);
}

std::optional<long> DeviceIdQueue::take()
{
    std::lock_guard lock(m_mutex);
    return takeFront(m_ids);
}

std::size_t DeviceIdQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return m_ids.size();
}

bool DeviceIdQueue::waitForWork(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    m_ready.wait_for(lock, limit, [this] { return m_stopped || !m_ids.empty(); });
    return !m_stopped;
}

void DeviceIdQueue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_ready.notify_all();
}

void LoginRounds::add(long id, Round round)
{
    {
        std::lock_guard lock(m_mutex);
        eraseId(m_first, id);
        eraseId(m_secondary, id);
        (round == Round::First ? m_first : m_secondary).push_back(id);
    }
    m_ready.notify_all();
}

void LoginRounds::remove(long id)
{
    std::lock_guard lock(m_mutex);
    eraseId(m_first, id);
    eraseId(m_secondary, id);
}

std::optional<LoginRounds::Taken> LoginRounds::take()
{
    std::lock_guard lock(m_mutex);
    if (auto id = takeFront(m_first))
        return Taken{*id, Round::First};
    if (auto id = takeFront(m_secondary))
        return Taken{*id, Round::Secondary};
    return std::nullopt;
}

bool LoginRounds::contains(long id, Round round) const
{
    std::lock_guard lock(m_mutex);
    const auto& ids = round == Round::First ? m_first : m_secondary;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool LoginRounds::waitForWork(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    m_ready.wait_for(lock, limit, [this] { return m_stopped || !m_first.empty() || !m_secondary.empty(); });
    return !m_stopped;
}

void LoginRounds::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_ready.notify_all();
}

bool StopSignal::pause(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, limit, [this] { return m_stopped; });
    return !m_stopped;
}

void StopSignal::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

void StopSignal::reset()
{
    std::lock_guard lock(m_mutex);
    m_stopped = false;
}

bool StopSignal::stopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped;
}
