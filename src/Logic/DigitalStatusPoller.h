#pragma once

// The digital-channel status poller of the configuration module: while it
// runs, it reads the channel states (device configuration 102) of every
// logged-in recorder of the maker's own with digital channels, one device
// each 500 ms and a round each 5 s, and sends each state read as
// notification 34. Nothing in the library starts it; a host tool may.
//
// The record a notification points to is the poller's own for that device:
// it stays valid until the module ends and holds the latest state read.

#include "api/TarnConfigRecords.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CConfigureMdl;

namespace tarn::configure {

class DigitalStatusPoller {
public:
    static constexpr std::chrono::milliseconds kAfterDevice{500};
    static constexpr std::chrono::milliseconds kAfterRound{5000};

    explicit DigitalStatusPoller(CConfigureMdl& module)
        : m_module(module)
    {
    }
    // Stops and joins the poller.
    ~DigitalStatusPoller() { stop(); }
    DigitalStatusPoller(const DigitalStatusPoller&) = delete;
    DigitalStatusPoller& operator=(const DigitalStatusPoller&) = delete;

    // Starts the poller's thread unless it runs; a running pause ends at once on stop().
    void start();
    void stop();
    bool running() const;

    // The poller's loop, on its thread: rounds until stop().
    void run();

    // The latest state read of a device; nothing before the first.
    std::optional<tagTarn_NetDecorderChnStatusAll> latest(long deviceId) const;

private:
    // Waits `length`, or less when stopped; false once stopped.
    bool pause(std::chrono::milliseconds length);
    void poll(long deviceId);

    CConfigureMdl& m_module;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
    std::map<long, std::unique_ptr<tagTarn_NetDecorderChnStatusAll>> m_states;
};

} // namespace tarn::configure
