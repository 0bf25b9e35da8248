#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

// Device removals that wait for the login module's logout answer. Each wait
// belongs to one device, so an answer for another device, or one that came
// before the wait began, is never taken as its own.
class DeviceLogoutWaits {
public:
    using Clock = std::chrono::steady_clock;

    // Opens a wait for the device; call it before the logout is asked for,
    // so that an answer that comes at once is kept.
    void expect(long deviceId);
    // The login module's answer for the device: 0, or a negative client
    // error. Wakes the waits of that device only; without one it is dropped.
    void release(long deviceId, int result);
    // Waits until the device's answer or the deadline, and closes the wait.
    // The answer, or nothing when the deadline passed first.
    std::optional<int> wait(long deviceId, Clock::time_point deadline);

private:
    struct Pending {
        int waiters = 0;
        std::optional<int> result;
    };

    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::map<long, Pending> m_pending;
};
