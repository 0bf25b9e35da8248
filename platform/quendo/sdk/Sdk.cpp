#include "Sdk.h"

#include "LastError.h"
#include "LiveStream.h"
#include "Session.h"
#include "StreamFormat.h"
#include "wire/Search.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

namespace quendo::sdk {
namespace {

constexpr auto kKeepAliveTick = std::chrono::seconds(1);

std::mutex g_mutex;
std::shared_ptr<Sdk> g_sdk;

} // namespace

Sdk::Sdk() { m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

Sdk::~Sdk()
{
    shutdown();
    if (m_cancelFd >= 0)
        ::close(m_cancelFd);
}

std::shared_ptr<Sdk> Sdk::current()
{
    std::lock_guard lock(g_mutex);
    if (!g_sdk)
        setLastError(KOSTRA_ERR_NOT_INITIALIZED);
    return g_sdk;
}

bool Sdk::init(KOSTRA_DisconnectCallback onDisconnect, void* user)
{
    std::shared_ptr<Sdk> sdk;
    {
        std::lock_guard lock(g_mutex);
        if (!g_sdk) {
            auto started = std::make_shared<Sdk>();
            if (!started->start())
                return false;
            g_sdk = std::move(started);
        }
        sdk = g_sdk;
    }
    // Outside the lock: replacing the callback waits for a running one, which
    // may itself be calling into the SDK.
    sdk->setDisconnectCallback(onDisconnect, user);
    return true;
}

void Sdk::cleanup()
{
    std::shared_ptr<Sdk> sdk;
    {
        std::lock_guard lock(g_mutex);
        // From a callback it would wait for itself; it is refused instead.
        if (!g_sdk || g_sdk->m_runner.onRunnerThread())
            return;
        sdk.swap(g_sdk);
    }
    if (sdk)
        sdk->shutdown();
}

bool Sdk::start()
{
    if (m_cancelFd < 0)
        return false;
    m_loop.setTick(kKeepAliveTick, [this] { keepAlive(); });
    m_runner.start();
    return m_loop.start();
}

void Sdk::shutdown()
{
    if (m_cancelled.exchange(true))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_cancelFd, &one, sizeof one);
    std::unordered_map<std::int64_t, std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(m_sessionsMutex);
        sessions.swap(m_sessions);
    }
    for (auto& [handle, session] : sessions)
        session->logout();
    m_fileJobs.stop();
    {
        std::lock_guard lock(m_streamsMutex);
        m_streams.clear();
    }
    m_transfers.clear();
    m_loop.stop();
    m_runner.stop();
}

void Sdk::keepAlive()
{
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(m_sessionsMutex);
        sessions.reserve(m_sessions.size());
        for (const auto& [handle, session] : m_sessions)
            sessions.push_back(session);
    }
    const auto now = Session::Clock::now();
    for (const auto& session : sessions)
        session->keepAlive(now);
}

ConnectSettings Sdk::connectSettings() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void Sdk::setConnectTime(std::chrono::milliseconds wait, int tries)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.wait = wait;
    m_settings.tries = tries;
}

void Sdk::setP2PServer(std::string server)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.p2pServer = std::move(server);
}

void Sdk::setSkipP2P(bool skip)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.skipP2P = skip;
}

void Sdk::setAppInfo(const void* info)
{
    std::lock_guard lock(m_settingsMutex);
    m_appInfo.assign(static_cast<const unsigned char*>(info),
        static_cast<const unsigned char*>(info) + KOSTRA_APP_INFO_SIZE);
}

void Sdk::setDisconnectCallback(KOSTRA_DisconnectCallback callback, void* user)
{
    {
        std::lock_guard lock(m_callbackMutex);
        m_onDisconnect = callback;
        m_disconnectUser = user;
    }
    m_runner.waitUntilNoneRuns([](const CallbackTag& tag) { return tag.kind == CallbackKind::Disconnect; });
}

void Sdk::setMessageCallback(KOSTRA_MessageCallback callback, void* user)
{
    {
        std::lock_guard lock(m_callbackMutex);
        m_onMessage = callback;
        m_messageUser = user;
    }
    m_runner.waitUntilNoneRuns([](const CallbackTag& tag) { return tag.kind == CallbackKind::Message; });
}

void Sdk::setSubDisconnectCallback(KOSTRA_SubDisconnectCallback callback, void* user)
{
    std::lock_guard lock(m_callbackMutex);
    m_onSubDisconnect = callback;
    m_subDisconnectUser = user;
}

void Sdk::callDisconnect(std::int64_t login, const std::string& address, int port)
{
    KOSTRA_DisconnectCallback callback;
    void* user;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_onDisconnect;
        user = m_disconnectUser;
    }
    if (callback)
        callback(login, address.c_str(), port, user);
}

void Sdk::callMessage(std::int64_t login, KOSTRA_ALARM_INFO alarm)
{
    KOSTRA_MessageCallback callback;
    void* user;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_onMessage;
        user = m_messageUser;
    }
    if (callback)
        callback(login, reinterpret_cast<char*>(&alarm), sizeof alarm, user, KOSTRA_MSG_ALARM, nullptr);
}

std::shared_ptr<Session> Sdk::addSession(const std::string& address, int port)
{
    std::lock_guard lock(m_sessionsMutex);
    if (m_cancelled) {
        setLastError(KOSTRA_ERR_NOT_INITIALIZED);
        return nullptr;
    }
    const std::int64_t handle = m_loginHandles.take();
    if (handle == 0) {
        setLastError(KOSTRA_ERR_TOO_MANY);
        return nullptr;
    }
    auto session = std::make_shared<Session>(*this, handle, address, port);
    m_sessions.emplace(handle, session);
    return session;
}

std::shared_ptr<Session> Sdk::session(std::int64_t handle)
{
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(handle);
    return it == m_sessions.end() ? nullptr : it->second;
}

void Sdk::stopSearches()
{
    m_searchStops.stopRunning();
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(m_sessionsMutex);
        for (const auto& [handle, session] : m_sessions)
            sessions.push_back(session);
    }
    for (const auto& session : sessions)
        session->endWaiting(wire::kCameraSearch);
}

std::shared_ptr<Session> Sdk::removeSession(std::int64_t handle)
{
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(handle);
    if (it == m_sessions.end())
        return nullptr;
    auto session = std::move(it->second);
    m_sessions.erase(it);
    m_loginHandles.release(handle);
    return session;
}

std::shared_ptr<LiveStream> Sdk::addStream(std::int64_t login)
{
    std::lock_guard lock(m_streamsMutex);
    const std::int64_t handle = m_cancelled ? 0 : m_streamHandles.take();
    if (handle == 0) {
        setLastError(m_cancelled ? KOSTRA_ERR_NOT_INITIALIZED : KOSTRA_ERR_TOO_MANY);
        return nullptr;
    }
    auto stream = std::make_shared<LiveStream>(handle, login);
    m_streams.emplace(handle, stream);
    return stream;
}

std::shared_ptr<LiveStream> Sdk::stream(std::int64_t handle)
{
    std::lock_guard lock(m_streamsMutex);
    const auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : it->second;
}

std::shared_ptr<LiveStream> Sdk::removeStream(std::int64_t handle)
{
    std::lock_guard lock(m_streamsMutex);
    const auto it = m_streams.find(handle);
    if (it == m_streams.end())
        return nullptr;
    auto stream = std::move(it->second);
    m_streams.erase(it);
    m_streamHandles.release(handle);
    return stream;
}

void Sdk::silence(LiveStream& stream)
{
    {
        std::lock_guard lock(stream.mutex);
        stream.receiver = nullptr;
        stream.user = nullptr;
    }
    const std::int64_t handle = stream.handle;
    m_runner.retire([handle](const CallbackTag& tag) {
        return tag.kind == CallbackKind::RealData && tag.owner == handle;
    });
    // No frame of the stream is queued or running now: the count starts afresh.
    std::lock_guard lock(stream.mutex);
    stream.queuedBytes = 0;
}

void Sdk::removeStreamsOf(std::int64_t login)
{
    std::vector<std::shared_ptr<LiveStream>> closed;
    {
        std::lock_guard lock(m_streamsMutex);
        for (auto it = m_streams.begin(); it != m_streams.end();) {
            if (it->second->login != login) {
                ++it;
                continue;
            }
            closed.push_back(std::move(it->second));
            m_streamHandles.release(it->first);
            it = m_streams.erase(it);
        }
    }
    for (const auto& stream : closed)
        silence(*stream);
}

void Sdk::deliverFrame(const std::shared_ptr<LiveStream>& stream, std::string frame)
{
    const bool key = frame.size() >= TSF_LONG_HEADER
        && tsf_is_start(reinterpret_cast<const std::uint8_t*>(frame.data()))
        && static_cast<std::uint8_t>(frame[3]) == TSF_KIND_KEY_FRAME;
    std::lock_guard lock(stream->mutex);
    if (!stream->receiver)
        return;
    // Over the bound even key frames wait, so a device sending nothing else
    // cannot fill the memory either.
    if (stream->queuedBytes > LiveStream::kMaxQueuedBytes || (!key && stream->waitForKey)) {
        stream->waitForKey = true;
        return;
    }
    stream->waitForKey = false;
    stream->queuedBytes += frame.size();
    m_runner.post({CallbackKind::RealData, stream->handle}, [stream, frame = std::move(frame)]() mutable {
        KOSTRA_RealDataCallback receiver;
        void* user;
        {
            std::lock_guard guard(stream->mutex);
            receiver = stream->receiver;
            user = stream->user;
        }
        if (receiver)
            receiver(stream->handle, KOSTRA_DATA_FRAME, reinterpret_cast<unsigned char*>(frame.data()),
                frame.size(), user);
        std::lock_guard guard(stream->mutex);
        stream->queuedBytes -= std::min(stream->queuedBytes, frame.size());
    });
}

} // namespace quendo::sdk
