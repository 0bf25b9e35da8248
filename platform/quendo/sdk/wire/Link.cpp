#include "Link.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quendo::wire {
namespace {

// A read takes at least this much, and at most what completes the message
// under way when that is more: a large body arrives in one read or a few,
// straight into the reader's buffer.
constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kReadsPerWakeup = 16; // fairness between busy links

Link::Clock::rep nowTicks() { return Link::Clock::now().time_since_epoch().count(); }

} // namespace

std::shared_ptr<Link> Link::open(
    EventLoop& loop, int fd, std::weak_ptr<LinkListener> listener, FrameReader reader)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::shared_ptr<Link> link(new Link(loop, fd, std::move(listener), std::move(reader)));
    std::lock_guard lock(link->m_mutex);
    link->m_watchId = loop.watch(fd, EPOLLIN | EPOLLRDHUP, link);
    if (link->m_watchId == 0) {
        link->closeLocked();
        return nullptr;
    }
    link->m_watching = true;
    // Bytes that arrived with the handshake may already hold whole messages.
    if (link->m_reader.hasBuffered())
        loop.post([weak = std::weak_ptr<Link>(link)] {
            if (const auto self = weak.lock())
                self->dispatch();
        });
    return link;
}

Link::Link(EventLoop& loop, int fd, std::weak_ptr<LinkListener> listener, FrameReader reader)
    : m_loop(loop)
    , m_listener(std::move(listener))
    , m_reader(std::move(reader))
    , m_fd(fd)
    , m_lastReceived(nowTicks())
    , m_lastSent(nowTicks())
{
}

Link::~Link()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
}

void Link::closeLocked()
{
    if (m_closed.exchange(true))
        return;
    if (m_watching)
        m_loop.unwatch(m_watchId, m_fd);
    m_watching = false;
    ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    m_outSent = 0;
}

void Link::close()
{
    std::lock_guard lock(m_mutex);
    closeLocked();
}

std::uint32_t Link::wantedEventsLocked() const
{
    return EPOLLIN | EPOLLRDHUP | (pendingLocked() == 0 || m_trickling ? 0u : EPOLLOUT);
}

bool Link::send(const Message& message)
{
    // The body goes straight into the queue: a large one is copied once.
    const std::string head = encodeHead(message);
    std::lock_guard lock(m_mutex);
    if (m_closed || pendingLocked() + head.size() + message.body.size() > kMaxQueuedBytes)
        return false;
    const bool wasIdle = pendingLocked() == 0;
    m_out += head;
    m_out += message.body;
    if (!m_paused && !m_trickling && wasIdle) {
        flushLocked();
        if (pendingLocked() != 0 && m_watching)
            m_loop.modify(m_watchId, m_fd, wantedEventsLocked());
    }
    return true;
}

void Link::flushLocked()
{
    while (pendingLocked() != 0) {
        const ssize_t sent
            = ::send(m_fd, m_out.data() + m_outSent, pendingLocked(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            m_outSent += static_cast<std::size_t>(sent);
            m_lastSent = nowTicks();
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // EAGAIN waits for EPOLLOUT; a broken socket is reported by epoll.
        // What was sent goes once it is the larger part, so the queue's
        // memory stays within twice what waits.
        if (m_outSent > pendingLocked()) {
            m_out.erase(0, m_outSent);
            m_outSent = 0;
        }
        return;
    }
    m_out.clear();
    m_outSent = 0;
}

void Link::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_paused == paused)
        return;
    m_paused = paused;
    // A paused socket leaves epoll altogether: a hang-up seen meanwhile must
    // not wake the loop again and again.
    if (paused) {
        if (m_watching)
            m_loop.unwatch(m_watchId, m_fd);
        m_watching = false;
        return;
    }
    m_watchId = m_loop.watch(m_fd, wantedEventsLocked(), shared_from_this());
    m_watching = m_watchId != 0;
}

void Link::setTrickle(bool trickling)
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_trickling == trickling)
        return;
    m_trickling = trickling;
    if (!trickling && !m_paused)
        flushLocked();
    if (m_watching)
        m_loop.modify(m_watchId, m_fd, wantedEventsLocked());
}

void Link::trickle()
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_paused || !m_trickling || pendingLocked() == 0)
        return;
    if (::send(m_fd, m_out.data() + m_outSent, 1, MSG_DONTWAIT | MSG_NOSIGNAL) != 1)
        return;
    ++m_outSent;
    m_lastSent = nowTicks();
    if (pendingLocked() == 0) {
        m_out.clear();
        m_outSent = 0;
    }
}

std::size_t Link::queuedBytes() const
{
    std::lock_guard lock(m_mutex);
    return pendingLocked();
}

void Link::failed()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        closeLocked();
    }
    if (const auto listener = m_listener.lock())
        listener->onClosed(*this);
}

void Link::onReady(std::uint32_t events)
{
    const auto self = shared_from_this();
    if (events & EPOLLOUT) {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_paused)
            return;
        if (!m_trickling)
            flushLocked();
        if (m_watching)
            m_loop.modify(m_watchId, m_fd, wantedEventsLocked());
    }
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
        bool ended = false;
        for (int i = 0; i < kReadsPerWakeup && !ended; ++i) {
            const std::size_t wanted = std::max(kReadChunkBytes, m_reader.missing());
            ssize_t got;
            {
                std::lock_guard lock(m_mutex);
                if (m_closed || m_paused)
                    return;
                got = ::recv(m_fd, m_reader.prepare(wanted), wanted, MSG_DONTWAIT);
            }
            if (got > 0) {
                m_reader.commit(static_cast<std::size_t>(got));
                // Each read is handed on before the next, so the buffer
                // holds about one message however fast the bytes come.
                dispatch();
                if (static_cast<std::size_t>(got) < wanted)
                    break;
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            ended = true; // 0: the peer closed; other errors: the socket failed
        }
        dispatch();
        if (ended)
            failed();
    }
}

void Link::dispatch()
{
    for (;;) {
        if (m_closed)
            return;
        Message& message = m_incoming;
        std::string_view body;
        const FrameReader::Result result = m_reader.nextInPlace(message, body);
        if (result == FrameReader::Result::NeedMore)
            return;
        if (result == FrameReader::Result::Error) {
            failed();
            return;
        }
        m_lastReceived = nowTicks();
        const auto listener = m_listener.lock();
        if (!listener)
            return;
        listener->onMessageInPlace(*this, message, body);
    }
}

} // namespace quendo::wire
