#pragma once

// One login: its link to the device, the requests waiting for replies, the
// alarm subscription and the keep-alive. A session is Online until its link
// is lost (the disconnect callback follows once) or it is logged out (no
// callback); either way it stays in the SDK's table until KOSTRA_Logout.

#include "wire/Link.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace quendo::sdk {

class Sdk;

class Session : public wire::LinkListener, public std::enable_shared_from_this<Session> {
public:
    using Clock = std::chrono::steady_clock;

    // A link that completed no message for this long, or left a keep-alive
    // unanswered this long, counts as lost: bytes that never make a message
    // keep no link alive.
    static constexpr auto kSilenceLimit = std::chrono::seconds(8);
    // A link idle either way is pinged this often, so a live device is never
    // silent that long and never hears nothing from a client it streams to.
    static constexpr auto kPingEvery = std::chrono::seconds(2);
    // Alarms of one login waiting for the message callback; more are dropped.
    static constexpr std::size_t kMaxQueuedAlarms = 100000;

    Session(Sdk& sdk, std::int64_t handle, std::string address, int port);

    void attach(std::shared_ptr<wire::Link> link);
    std::int64_t handle() const { return m_handle; }

    // Sends a request and waits up to waitMs for its reply. Returns 0 or a
    // KOSTRA_ERR_* code: of the exchange, or the device's negative "ret".
    int request(const std::string& name, Json::Value json, std::string body, int waitMs,
        wire::Message* reply = nullptr);

    // Sends a message that wants no reply; false (dropped) when the link is
    // down or has too much waiting.
    bool notify(const std::string& name, Json::Value json, std::string body = {});

    // Alarms reach the message callback only while subscribed. Returns the
    // request's result; unsubscribing always takes effect locally.
    int subscribeAlarms();
    void unsubscribeAlarms();

    // Ends the requests named `name` that wait for their reply now, as if
    // their wait had passed (KOSTRA_ERR_NO_ANSWER).
    void endWaiting(const std::string& name);

    // Ends the session without a disconnect callback: a goodbye to the device
    // when the link still stands, then the link is closed.
    void logout();

    // Loop thread, once a second.
    void keepAlive(Clock::time_point now);

    void onMessage(wire::Link& link, wire::Message&& message) override;
    // A download's pieces are written from the link's buffer; the rest goes
    // to onMessage().
    void onMessageInPlace(wire::Link& link, wire::Message& head, std::string_view body) override;
    void onClosed(wire::Link& link) override;

private:
    enum class State { Online, Lost, LoggedOut };
    struct Pending {
        std::string name;
        bool done = false;
        int result = 0;
        wire::Message reply;
    };

    void lost();
    void finishAllLocked(int result);
    void deliverAlarm(const Json::Value& alarm);

    Sdk& m_sdk;
    const std::int64_t m_handle;
    const std::string m_address;
    const int m_port;

    std::mutex m_mutex;
    std::condition_variable m_replied;
    State m_state = State::Online;
    bool m_alarms = false;
    std::size_t m_queuedAlarms = 0;
    std::shared_ptr<wire::Link> m_link;
    std::int64_t m_nextSeq = 1;
    std::unordered_map<std::int64_t, std::shared_ptr<Pending>> m_pending;
    Clock::time_point m_lastPing = Clock::now();
    // When the oldest keep-alive still unanswered went out; empty when none waits.
    std::optional<Clock::time_point> m_pingUnansweredSince;
};

} // namespace quendo::sdk
