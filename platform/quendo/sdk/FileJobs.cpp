#include "FileJobs.h"

#include "Sdk.h"

namespace quendo::sdk {

bool FileJobs::queue(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return false;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
    return true;
}

void FileJobs::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_jobs.clear();
        thread.swap(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void FileJobs::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopped || !m_jobs.empty(); });
            if (m_stopped)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

std::shared_ptr<Upgrade> FileJobs::addUpgrade(std::int64_t login, KOSTRA_UpgradeCallback callback, void* user)
{
    std::lock_guard lock(m_upgradesMutex);
    const std::int64_t handle = m_handles.take();
    if (handle == 0)
        return nullptr;
    auto upgrade = std::make_shared<Upgrade>();
    upgrade->handle = handle;
    upgrade->login = login;
    upgrade->callback = callback;
    upgrade->user = user;
    m_upgrades.emplace(handle, upgrade);
    return upgrade;
}

std::shared_ptr<Upgrade> FileJobs::upgrade(std::int64_t handle)
{
    std::lock_guard lock(m_upgradesMutex);
    const auto it = m_upgrades.find(handle);
    return it == m_upgrades.end() ? nullptr : it->second;
}

bool FileJobs::closeUpgrade(std::int64_t handle)
{
    std::shared_ptr<Upgrade> upgrade;
    {
        std::lock_guard lock(m_upgradesMutex);
        const auto it = m_upgrades.find(handle);
        if (it == m_upgrades.end())
            return false;
        upgrade = std::move(it->second);
        m_upgrades.erase(it);
        m_handles.release(handle);
    }
    upgrade->closed = true;
    m_sdk.runner().retire([handle](const CallbackTag& tag) {
        return tag.kind == CallbackKind::Upgrade && tag.owner == handle;
    });
    return true;
}

void FileJobs::report(const std::shared_ptr<Upgrade>& upgrade, int state, int total, int sent)
{
    if (upgrade->closed || upgrade->callback == nullptr)
        return;
    m_sdk.runner().post({CallbackKind::Upgrade, upgrade->handle}, [upgrade, state, total, sent] {
        if (upgrade->closed)
            return;
        upgrade->state = state;
        upgrade->callback(upgrade->login, upgrade->handle, total, sent, upgrade->user);
    });
}

} // namespace quendo::sdk
