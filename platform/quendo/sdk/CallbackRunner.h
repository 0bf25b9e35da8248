#pragma once

// The one thread on which every callback of the SDK runs, in the order the
// events arrived. Stop calls use retire() to make sure that, once they
// return, no callback of what they stopped runs or starts.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quendo::sdk {

enum class CallbackKind {
    Disconnect,
    Message,
    RealData,
    P2PState,
    Talk,
    Playback,
    Picture,
    Transfer,
    Upgrade
};

struct CallbackTag {
    CallbackKind kind;
    std::int64_t owner; // login or stream handle; 0 when none
};

class CallbackRunner {
public:
    using Match = std::function<bool(const CallbackTag&)>;

    CallbackRunner() = default;
    ~CallbackRunner() { stop(); }
    CallbackRunner(const CallbackRunner&) = delete;
    CallbackRunner& operator=(const CallbackRunner&) = delete;

    void start();
    // Drops what is queued and joins the thread.
    void stop();

    void post(CallbackTag tag, std::function<void()> call);
    // Drops the queued calls that match, then waits while a matching call
    // runs, unless the caller is that call itself.
    void retire(const Match& match);
    // Only waits, dropping nothing.
    void waitUntilNoneRuns(const Match& match);

    bool onRunnerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    struct Task {
        CallbackTag tag;
        std::function<void()> call;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Task> m_queue;
    bool m_stopping = false;
    bool m_running = false;
    CallbackTag m_current{};
    std::thread m_thread;
};

} // namespace quendo::sdk
