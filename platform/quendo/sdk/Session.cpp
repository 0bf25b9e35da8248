#include "Session.h"

#include "JsonRead.h"
#include "LiveStream.h"
#include "Sdk.h"
#include "kostra.h"

#include <algorithm>
#include <limits>

namespace quendo::sdk {
namespace {

constexpr int kDefaultWaitMs = 5000;
constexpr int kMinWaitMs = 100;
constexpr int kMaxWaitMs = 120000;

std::int32_t alarmField(const Json::Value& alarm, const char* key)
{
    const std::int64_t value = wire::intMember(alarm, key);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

Session::Session(Sdk& sdk, std::int64_t handle, std::string address, int port)
    : m_sdk(sdk)
    , m_handle(handle)
    , m_address(std::move(address))
    , m_port(port)
{
}

void Session::attach(std::shared_ptr<wire::Link> link)
{
    std::lock_guard lock(m_mutex);
    m_link = std::move(link);
}

int Session::request(
    const std::string& name, Json::Value json, std::string body, int waitMs, wire::Message* reply)
{
    const int boundedWait = waitMs <= 0 ? kDefaultWaitMs : std::clamp(waitMs, kMinWaitMs, kMaxWaitMs);
    const auto deadline = Clock::now() + std::chrono::milliseconds(boundedWait);
    std::unique_lock lock(m_mutex);
    if (m_state != State::Online || !m_link)
        return KOSTRA_ERR_NOT_LOGGED_IN;
    const std::int64_t seq = m_nextSeq++;
    const auto pending = std::make_shared<Pending>();
    pending->name = name;
    m_pending.emplace(seq, pending);
    const auto link = m_link;
    lock.unlock();

    json["seq"] = static_cast<Json::Int64>(seq);
    const bool sent = link->send({name, std::move(json), std::move(body)});
    lock.lock();
    if (sent)
        m_replied.wait_until(lock, deadline, [&] { return pending->done; });
    m_pending.erase(seq);
    if (!sent)
        return KOSTRA_ERR_NOT_LOGGED_IN;
    if (!pending->done)
        return KOSTRA_ERR_NO_ANSWER;
    if (pending->result != KOSTRA_OK)
        return pending->result;
    const auto ret = tarn::json::intMember(pending->reply.json, "ret");
    if (!ret)
        return KOSTRA_ERR_PROTOCOL;
    if (*ret < 0)
        return *ret;
    if (reply)
        *reply = std::move(pending->reply);
    return KOSTRA_OK;
}

bool Session::notify(const std::string& name, Json::Value json, std::string body)
{
    std::shared_ptr<wire::Link> link;
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Online)
            link = m_link;
    }
    return link && link->send({name, std::move(json), std::move(body)});
}

int Session::subscribeAlarms()
{
    // Set before asking, so an alarm raised right after the device's reply is
    // not dropped while this thread wakes up.
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Online)
            return KOSTRA_ERR_NOT_LOGGED_IN;
        m_alarms = true;
    }
    const int result = request("alarm.subscribe", Json::Value(Json::objectValue), {}, kDefaultWaitMs);
    if (result != KOSTRA_OK)
        unsubscribeAlarms();
    return result;
}

void Session::unsubscribeAlarms()
{
    {
        std::lock_guard lock(m_mutex);
        m_alarms = false;
    }
    const std::int64_t handle = m_handle;
    m_sdk.runner().retire([handle](const CallbackTag& tag) {
        return tag.kind == CallbackKind::Message && tag.owner == handle;
    });
    {
        // None of them is queued or running any more.
        std::lock_guard lock(m_mutex);
        m_queuedAlarms = 0;
    }
    notify("alarm.unsubscribe", Json::Value(Json::objectValue));
}

void Session::endWaiting(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    for (auto& [seq, pending] : m_pending) {
        if (pending->name == name && !pending->done) {
            pending->done = true;
            pending->result = KOSTRA_ERR_NO_ANSWER;
        }
    }
    m_replied.notify_all();
}

void Session::finishAllLocked(int result)
{
    for (auto& [seq, pending] : m_pending) {
        pending->done = true;
        pending->result = result;
    }
    m_replied.notify_all();
}

void Session::logout()
{
    std::shared_ptr<wire::Link> link;
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::LoggedOut)
            return;
        if (m_state == State::Online)
            link = m_link;
        m_state = State::LoggedOut;
        m_alarms = false;
        finishAllLocked(m_sdk.cancelled() ? KOSTRA_ERR_NOT_INITIALIZED : KOSTRA_ERR_NOT_LOGGED_IN);
    }
    if (link) {
        link->send({"logout", Json::Value(Json::objectValue), {}});
        link->close();
    }
    const std::int64_t handle = m_handle;
    m_sdk.runner().retire([handle](const CallbackTag& tag) {
        return tag.owner == handle
            && (tag.kind == CallbackKind::Disconnect || tag.kind == CallbackKind::Message);
    });
}

void Session::lost()
{
    // A download cut off by the loss must not stay looking complete.
    m_sdk.transfers().endLogin(m_handle);
    std::lock_guard lock(m_mutex);
    if (m_state != State::Online)
        return;
    m_state = State::Lost;
    m_alarms = false;
    finishAllLocked(KOSTRA_ERR_NOT_LOGGED_IN);
    // Posted under the lock: a logout that takes the lock afterwards finds the
    // call queued and drops it, so a logged-out login never hears of a loss.
    m_sdk.runner().post({CallbackKind::Disconnect, m_handle},
        [sdk = &m_sdk, handle = m_handle, address = m_address, port = m_port] {
            sdk->callDisconnect(handle, address, port);
        });
}

void Session::keepAlive(Clock::time_point now)
{
    std::shared_ptr<wire::Link> link;
    bool pingOverdue = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Online || !m_link)
            return;
        link = m_link;
        pingOverdue = m_pingUnansweredSince && now - *m_pingUnansweredSince > kSilenceLimit;
    }
    if (pingOverdue || now - link->lastReceived() > kSilenceLimit) {
        link->close();
        lost();
        return;
    }
    // A quiet device is asked whether it is alive; a device that streams to a
    // client that sends nothing else must still hear from it, or it takes the
    // link for dead.
    const bool quiet = now - link->lastReceived() >= kPingEvery || now - link->lastSent() >= kPingEvery;
    if (now - m_lastPing >= kPingEvery && quiet) {
        m_lastPing = now;
        {
            std::lock_guard lock(m_mutex);
            if (!m_pingUnansweredSince)
                m_pingUnansweredSince = now;
        }
        // Sequence 0 asks for a reply that nobody waits for; it only proves the device is alive.
        Json::Value ping(Json::objectValue);
        ping["seq"] = 0;
        link->send({"ping", ping, {}});
    }
}

void Session::deliverAlarm(const Json::Value& alarm)
{
    KOSTRA_ALARM_INFO info{};
    info.nChannel = alarmField(alarm, "channel");
    info.nEvent = alarmField(alarm, "event");
    info.nStatus = alarmField(alarm, "status");
    info.nYear = alarmField(alarm, "year");
    info.nMonth = alarmField(alarm, "month");
    info.nDay = alarmField(alarm, "day");
    info.nWeekday = alarmField(alarm, "weekday");
    info.nHour = alarmField(alarm, "hour");
    info.nMinute = alarmField(alarm, "minute");
    info.nSecond = alarmField(alarm, "second");
    std::lock_guard lock(m_mutex);
    if (!m_alarms || m_state != State::Online || m_queuedAlarms >= kMaxQueuedAlarms)
        return;
    ++m_queuedAlarms;
    m_sdk.runner().post({CallbackKind::Message, m_handle}, [self = shared_from_this(), info] {
        self->m_sdk.callMessage(self->m_handle, info);
        std::lock_guard guard(self->m_mutex);
        self->m_queuedAlarms -= std::min<std::size_t>(self->m_queuedAlarms, 1);
    });
}

void Session::onMessage(wire::Link&, wire::Message&& message)
{
    if (message.name == "reply") {
        const std::int64_t seq = wire::intMember(message.json, "seq");
        std::lock_guard lock(m_mutex);
        // A keep-alive's answer: the device still answers what it is asked.
        if (seq == 0) {
            m_pingUnansweredSince.reset();
            return;
        }
        const auto it = m_pending.find(seq);
        if (it == m_pending.end())
            return;
        // Out of the table at once: a loss right behind the reply must not overwrite it.
        const auto pending = std::move(it->second);
        m_pending.erase(it);
        pending->done = true;
        pending->reply = std::move(message);
        m_replied.notify_all();
        return;
    }
    if (message.name == "alarm")
        deliverAlarm(message.json);
    if (m_sdk.transfers().onMessage(m_handle, message))
        return;
    if (message.name == "media") {
        const auto stream = m_sdk.stream(wire::intMember(message.json, "id"));
        if (stream && stream->login == m_handle)
            m_sdk.deliverFrame(stream, std::move(message.body));
    }
    if (message.name == "talk") {
        const auto talk = m_sdk.talks().find(wire::intMember(message.json, "id"));
        if (talk && talk->login == m_handle)
            deliverTalkAudio(m_sdk.runner(), talk, std::move(message.body));
    }
    // Messages of later protocol versions are ignored.
}

void Session::onMessageInPlace(wire::Link& link, wire::Message& head, std::string_view body)
{
    if (m_sdk.transfers().onMessageInPlace(m_handle, head, body))
        return;
    wire::LinkListener::onMessageInPlace(link, head, body);
}

void Session::onClosed(wire::Link&) { lost(); }

} // namespace quendo::sdk
