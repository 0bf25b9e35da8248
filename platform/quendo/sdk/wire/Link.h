#pragma once

// One TCP connection carrying protocol frames, driven by an EventLoop. Reads
// and the listener's calls happen on the loop thread; send(), close(),
// setPaused(), setTrickle() and trickle() may be called from any thread.

#include "EventLoop.h"
#include "Frame.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quendo::wire {

class Link;

class LinkListener {
public:
    virtual ~LinkListener() = default;
    virtual void onMessage(Link& link, Message&& message) = 0;
    // A message whose body still lies in the link's read buffer, valid during
    // the call alone: a listener that writes the body somewhere takes it from
    // there. By default it is copied into `head` for onMessage().
    virtual void onMessageInPlace(Link& link, Message& head, std::string_view body)
    {
        head.body.assign(body.data(), body.size());
        onMessage(link, std::move(head));
    }
    // The peer closed, the socket failed or the peer broke the protocol.
    // Not called for a close() of our own.
    virtual void onClosed(Link& link) = 0;
};

// Bytes a link may have waiting to be written before send() refuses more.
inline constexpr std::size_t kMaxQueuedBytes = 64u << 20;

class Link : public Watcher, public std::enable_shared_from_this<Link> {
public:
    using Clock = std::chrono::steady_clock;

    // Takes over a connected socket (made non-blocking here) and the bytes
    // already read from it. Null when the loop cannot watch it (the socket is
    // then closed).
    static std::shared_ptr<Link> open(
        EventLoop& loop, int fd, std::weak_ptr<LinkListener> listener, FrameReader reader = {});
    ~Link() override;

    // False when the link is closed or its queue is over kMaxQueuedBytes.
    bool send(const Message& message);
    void close();
    // A paused link neither reads nor writes; what is sent meanwhile waits.
    void setPaused(bool paused);
    // A trickling link reads as usual but writes what waits only one byte
    // per trickle() call, as a peer behind a choked path does; turned off,
    // it writes the rest at once.
    void setTrickle(bool trickling);
    void trickle();

    bool isClosed() const { return m_closed.load(); }
    std::size_t queuedBytes() const;
    // When the last whole message arrived: bytes that complete none do not
    // count, so a peer that trickles them looks as silent as it is.
    Clock::time_point lastReceived() const
    {
        return Clock::time_point(Clock::duration(m_lastReceived.load()));
    }
    Clock::time_point lastSent() const { return Clock::time_point(Clock::duration(m_lastSent.load())); }

    void onReady(std::uint32_t events) override;

private:
    Link(EventLoop& loop, int fd, std::weak_ptr<LinkListener> listener, FrameReader reader);
    void closeLocked();
    void flushLocked();
    std::uint32_t wantedEventsLocked() const;
    void dispatch();
    void failed();

    EventLoop& m_loop;
    // Weak: the owner of the link may go while the loop is delivering to it.
    std::weak_ptr<LinkListener> m_listener;
    FrameReader m_reader; // loop thread only
    Message m_incoming;   // loop thread only: reused, so its body keeps its memory
    EventLoop::WatchId m_watchId = 0;

    mutable std::mutex m_mutex;
    int m_fd;
    // Bytes to send are m_out from m_outSent on: a partial send moves the
    // mark, not the bytes, so a long queue is not copied at every send.
    std::string m_out;
    std::size_t m_outSent = 0;
    bool m_paused = false;
    bool m_trickling = false;
    bool m_watching = false;
    std::atomic<bool> m_closed{false};
    std::atomic<Clock::rep> m_lastReceived;
    std::atomic<Clock::rep> m_lastSent;

    std::size_t pendingLocked() const { return m_out.size() - m_outSent; }
};

} // namespace quendo::wire
