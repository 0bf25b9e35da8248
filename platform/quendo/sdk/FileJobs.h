#pragma once

// File transfers and firmware upgrades. One thread carries them one after
// another, so that a long upgrade never holds up the network or callback
// threads; the upgrades stay in a table by handle until they are closed.

#include "Handles.h"
#include "kostra.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace quendo::sdk {

class Sdk;

struct Upgrade {
    std::int64_t handle = 0;
    std::int64_t login = 0;
    KOSTRA_UpgradeCallback callback = nullptr;
    void* user = nullptr;
    std::atomic<bool> closed{false};
    // What KOSTRA_GetUpgradeState says: the state of the callback at hand.
    std::atomic<int> state{KOSTRA_UPGRADE_RUNNING};
};

class FileJobs {
public:
    explicit FileJobs(Sdk& sdk)
        : m_sdk(sdk)
    {
    }
    ~FileJobs() { stop(); }
    FileJobs(const FileJobs&) = delete;
    FileJobs& operator=(const FileJobs&) = delete;

    // Queues a job for the transfer thread (started on first use); false once stopped.
    bool queue(std::function<void()> job);
    // Drops the queued jobs and joins the thread. The logins are gone by
    // then, so a running job ends at its next exchange.
    void stop();

    // A new upgrade under a fresh handle; null when none is free.
    std::shared_ptr<Upgrade> addUpgrade(std::int64_t login, KOSTRA_UpgradeCallback callback, void* user);
    std::shared_ptr<Upgrade> upgrade(std::int64_t handle);
    // Takes it out of the table and makes sure none of its callbacks runs
    // or starts afterwards (unless the caller is that callback).
    bool closeUpgrade(std::int64_t handle);
    // Posts one progress callback; during it the upgrade's state is `state`.
    void report(const std::shared_ptr<Upgrade>& upgrade, int state, int total, int sent);

private:
    void run();

    Sdk& m_sdk;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopped = false;
    std::thread m_thread;

    std::mutex m_upgradesMutex;
    HandleAllocator m_handles;
    std::unordered_map<std::int64_t, std::shared_ptr<Upgrade>> m_upgrades;
};

} // namespace quendo::sdk
