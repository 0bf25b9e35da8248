/*
 * Accepts client links on a listening socket, keeps a Peer for each open link in m_peers and
 * passes incoming messages to handle(). Acceptor turns a ready socket into accepted() calls, and
 * PeerListener looks up the peer behind a link when a message arrives. m_mutex guards the map, and
 * the method that takes a peer out decides what follows: closed() ends the talk and reports the
 * loss, while dropAll() and sweep() remove the peer first, so that closed() finds nothing and
 * emits no event. Media sources are made on demand under a mutex of their own, and the device
 * clock is an offset added to the host's.
 */
#include "Device.h"

#include "MediaSource.h"
#include "RecordTransfer.h"
#include "Recordings.h"
#include "Simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

namespace tarn::devsim {
namespace {

// Counted from the moment the link opened, whatever the client sends meanwhile.
constexpr auto kLoginWithin = std::chrono::seconds(10);
constexpr std::size_t kMaxLinks = 4096;
constexpr int kBacklog = 1024;
constexpr int kMainWidth = 640;
constexpr int kMainHeight = 360;
constexpr int kSubWidth = 320;
constexpr int kSubHeight = 180;
// 1,048,576 bytes.
constexpr std::size_t kTrickleBodyBytes = 1 << 20;

// Asks the socket itself, since binding to port 0 lets the system choose the number.
int boundPort(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

} // namespace

class Device::Acceptor : public quendo::wire::Watcher {
public:
    explicit Acceptor(Device& device)
        : m_device(device)
    {
    }
    void onReady(std::uint32_t) override
    {
        // Takes every waiting connection in one go. The listening socket must be non-blocking:
        // accept4 then fails once none is left, which ends the loop, where a blocking socket would
        // hold up the loop thread.
        for (;;) {
            const int fd = ::accept4(m_device.m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            m_device.accepted(fd);
        }
    }

private:
    Device& m_device;
};

class Device::PeerListener : public quendo::wire::LinkListener {
public:
    explicit PeerListener(Device& device)
        : m_device(device)
    {
    }
    void onMessage(quendo::wire::Link& link, quendo::wire::Message&& message) override
    {
        // The lock covers only the lookup. handle() runs without it because m_mutex is not
        // recursive and methods such as raiseAlarm() and linkCount() take it again; the shared
        // pointer keeps the peer alive meanwhile. A message from a link already taken out of the
        // map is dropped.
        std::shared_ptr<Peer> peer;
        {
            std::lock_guard lock(m_device.m_mutex);
            const auto it = m_device.m_peers.find(&link);
            if (it == m_device.m_peers.end())
                return;
            peer = it->second;
        }
        m_device.handle(*peer, message);
    }
    void onClosed(quendo::wire::Link& link) override { m_device.closed(link); }

private:
    Device& m_device;
};

Device::Device(Simulator& simulator, int index, Identity identity, MediaInputs inputs, std::string statePath)
    : m_simulator(simulator)
    , m_index(index)
    , m_identity(std::move(identity))
    , m_config(std::move(statePath))
    , m_users(m_identity.user, m_identity.passwordKey)
    , m_inputs(std::move(inputs))
    , m_listener(std::make_shared<PeerListener>(*this))
{
    const Options& options = simulator.options();
    // Copied so that the feed maker below holds its own string and no reference into the device.
    // Recordings are made from the main input, or from the test picture when there is none.
    const std::string input = m_inputs.main;
    m_recordings = std::make_unique<Recordings>(m_identity.channels, options.recordings,
        options.recordingSeconds, now(), [input](std::string& error) {
            return input.empty() ? makeTestPatternFeed(kMainWidth, kMainHeight, error)
                                 : makeFileFeed(input, error);
        });
}

Device::~Device()
{
    // The watch goes before the descriptor is closed, as the system may give the same number to
    // another socket at once. An id of 0 means that nothing is watched.
    if (m_acceptId != 0)
        m_simulator.loop().unwatch(m_acceptId, m_listenFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    dropAll();
    std::lock_guard lock(m_sourcesMutex);
    m_sources.clear();
}

void Device::setPasswordKey(std::string key) { m_users.setKey(m_identity.user, std::move(key)); }

std::shared_ptr<MediaSource> Device::source(int channel, int stream, std::string& error)
{
    std::lock_guard lock(m_sourcesMutex);
    // This makes an empty entry if there was none, so the failure path below has to erase it
    // again. The reference stays valid while the feed is built, because map entries do not move.
    // Holding the lock throughout keeps two callers from building the same source twice.
    auto& source = m_sources[{channel, stream}];
    if (source)
        return source;
    const std::string& input = stream == 0 ? m_inputs.main : m_inputs.sub;
    const bool main = stream == 0;
    const std::string& then = m_simulator.options().thenSource;
    // Three cases: no input gives the test picture in the size of the stream; a main stream with a
    // follow-up source plays the input and then that source; anything else plays the input file
    // alone. The sub stream never gets the follow-up.
    auto feed = input.empty()
        ? makeTestPatternFeed(main ? kMainWidth : kSubWidth, main ? kMainHeight : kSubHeight, channel, error)
        : main && !then.empty() ? makeChainFeed(makeFileFeed(input, error, false), makeFileFeed(then, error))
                                : makeFileFeed(input, error);
    if (!feed) {
        m_sources.erase({channel, stream});
        return nullptr;
    }
    MediaSource::SentHook onSent;
    // The port is read at each call, so entries follow the device when moveTo() changes it.
    if (SendLog* log = m_simulator.sendLog())
        onSent = [this, log] { log->record(port()); };
    source = std::make_shared<MediaSource>(
        std::move(feed), [this] { return now(); }, std::move(onSent));
    return source;
}

// Changes no member, so moveTo() can try a new address while the old socket still serves. On
// failure the descriptor is closed here, and the caller gets -1 and the message.
int Device::openListener(const std::string& address, int port, std::string& error)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (fd < 0 || ::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::listen(fd, kBacklog) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": "
            + std::generic_category().message(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

bool Device::listen(const std::string& address, int port, std::string& error)
{
    m_listenFd = openListener(address, port, error);
    if (m_listenFd < 0)
        return false;
    m_port = boundPort(m_listenFd);
    {
        std::lock_guard lock(m_addressMutex);
        m_address = address;
    }
    m_acceptor = std::make_shared<Acceptor>(*this);
    m_acceptId = m_simulator.loop().watch(m_listenFd, EPOLLIN, m_acceptor);
    return m_acceptId != 0;
}

bool Device::moveTo(const std::string& address, int port)
{
    // The acceptor reads the listening socket on the loop thread, so the
    // socket is swapped there.
    std::promise<bool> moved;
    // The task refers to `moved` on the caller's stack, which is sound because the caller blocks
    // until the value is set. Each path must therefore set it exactly once. Called on the loop
    // thread, this would wait for a task that cannot start.
    m_simulator.loop().post([this, &moved, address, port] {
        std::string error;
        const int fd = openListener(address, port, error);
        if (fd < 0) {
            moved.set_value(false);
            return;
        }
        // Reached only once the new socket listens, so a failed bind leaves the old one untouched.
        // The old watch is removed before its socket is closed, and m_acceptId is replaced because
        // the destructor and the next move need the current one.
        m_simulator.loop().unwatch(m_acceptId, m_listenFd);
        ::close(m_listenFd);
        m_listenFd = fd;
        m_port = boundPort(fd);
        {
            std::lock_guard lock(m_addressMutex);
            m_address = address;
        }
        m_acceptId = m_simulator.loop().watch(m_listenFd, EPOLLIN, m_acceptor);
        moved.set_value(m_acceptId != 0);
    });
    return moved.get_future().get();
}

std::string Device::address() const
{
    std::lock_guard lock(m_addressMutex);
    return m_address;
}

void Device::accepted(int fd)
{
    // Link number 4097 is closed straight away, before a Peer exists for it.
    if (linkCount() >= kMaxLinks) {
        ::close(fd);
        return;
    }
    // Sends small messages at once instead of holding them back to fill a packet.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto link = quendo::wire::Link::open(m_simulator.loop(), fd, m_listener);
    if (!link)
        return;
    auto peer = std::make_shared<Peer>();
    peer->link = link;
    {
        std::lock_guard lock(m_mutex);
        m_peers.emplace(link.get(), peer);
    }
    // setSilent() reaches only the links open when it is called, so one that arrives during the
    // silence is paused here.
    if (m_simulator.silent())
        link->setPaused(true);
}

void Device::closed(quendo::wire::Link& link)
{
    std::shared_ptr<Peer> peer;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_peers.find(&link);
        if (it == m_peers.end())
            return;
        peer = std::move(it->second);
        m_peers.erase(it);
    }
    // Done after the lock is released, with `peer` holding the last state of the link. Only a
    // client that had logged in is reported below.
    endTalk(*peer);
    if (peer->loggedIn) {
        Json::Value event(Json::objectValue);
        event["event"] = "link-closed";
        event["device"] = m_index;
        event["user"] = peer->user;
        m_simulator.emit(event);
    }
}

std::size_t Device::linkCount() const
{
    std::lock_guard lock(m_mutex);
    return m_peers.size();
}

// The clock keeps running after it is set. If the host reads 1000 when setClock(1600) is called,
// the offset is 600, and ten seconds later this gives 1610.
std::time_t Device::now() const { return std::time(nullptr) + m_clockOffset.load(); }

void Device::setClock(std::time_t utc) { m_clockOffset = utc - std::time(nullptr); }

void Device::raiseAlarm(int channel, int event, int status)
{
    const std::time_t clock = now();
    std::tm local{};
    ::localtime_r(&clock, &local);
    Json::Value alarm(Json::objectValue);
    alarm["channel"] = channel;
    alarm["event"] = event;
    alarm["status"] = status;
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1. The
    // weekday is passed on as it is, with 0 for Sunday.
    alarm["year"] = local.tm_year + 1900;
    alarm["month"] = local.tm_mon + 1;
    alarm["day"] = local.tm_mday;
    alarm["weekday"] = local.tm_wday;
    alarm["hour"] = local.tm_hour;
    alarm["minute"] = local.tm_min;
    alarm["second"] = local.tm_sec;
    const quendo::wire::Message message{"alarm", alarm, {}};
    std::lock_guard lock(m_mutex);
    for (const auto& [link, peer] : m_peers)
        if (peer->loggedIn && peer->alarms)
            peer->link->send(message);
}

void Device::dropAll()
{
    // Swapping the map out lets the links be closed without the lock, which closed() takes as
    // well.
    std::map<quendo::wire::Link*, std::shared_ptr<Peer>> peers;
    {
        std::lock_guard lock(m_mutex);
        peers.swap(m_peers);
    }
    for (const auto& [link, peer] : peers)
        peer->link->close();
}

void Device::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [link, peer] : m_peers)
        peer->link->setPaused(silent);
}

void Device::setTrickling(bool trickling)
{
    // At 10 bytes a second this would take more than a day.
    static const quendo::wire::Message unending{
        "trickle", Json::Value(Json::objectValue), std::string(kTrickleBodyBytes, '\0')};
    std::lock_guard lock(m_mutex);
    for (const auto& [link, peer] : m_peers) {
        // Skipping links already in the wanted state keeps a repeated call from queueing the
        // endless message a second time.
        if (!peer->loggedIn || peer->trickling == trickling)
            continue;
        peer->trickling = trickling;
        // Switched before the send below, so that the long message already goes out under the
        // trickle setting.
        peer->link->setTrickle(trickling);
        if (trickling)
            peer->link->send(unending);
    }
}

void Device::trickle()
{
    std::lock_guard lock(m_mutex);
    for (const auto& [link, peer] : m_peers)
        if (peer->trickling)
            peer->link->trickle();
}

void Device::reboot()
{
    // The weak pointer lets the device be destroyed before the task runs, which then does nothing.
    // It works only for a device owned by a shared_ptr.
    m_simulator.loop().post([weak = weak_from_this()] {
        if (const auto device = weak.lock())
            device->dropAll();
    });
}

void Device::sweep()
{
    // During a silence links stay open however long they are idle.
    if (m_simulator.silent())
        return;
    // The steady clock, not the device's: setting the device clock must not make links look old.
    const auto now = std::chrono::steady_clock::now();
    const auto idleLimit = std::chrono::seconds(m_simulator.options().idleLimitSeconds);
    std::vector<std::shared_ptr<Peer>> stale;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [link, peer] : m_peers) {
            // A link opened 11 seconds ago without a login goes even if it sent something a second
            // ago. Once logged in, only the idle limit counts.
            const bool neverLoggedIn = !peer->loggedIn && now - peer->connectedAt > kLoginWithin;
            if (neverLoggedIn || now - link->lastReceived() > idleLimit)
                stale.push_back(peer);
        }
        // Erased in a second pass, since erasing inside the loop above would invalidate its
        // iterator.
        for (const auto& peer : stale)
            m_peers.erase(peer->link.get());
    }
    for (const auto& peer : stale)
        peer->link->close();
}

} // namespace tarn::devsim
