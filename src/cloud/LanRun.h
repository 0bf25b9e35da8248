#pragma once

// What the search and the change share: one thread per local address, and
// the waits of their receive loops.

#include "cloud/LanSocket.h"

#include <QDeadlineTimer>

#include <atomic>
#include <cstdint>
#include <functional>

// The time of one call: its wait time by the monotonic clock, cut short when
// the owner's cancel generation moves on.
class LanRunTimer {
public:
    LanRunTimer(int waitMs, const std::atomic<std::uint64_t>& cancelGeneration);

    bool expired() const;
    // Waits on `socket` until a datagram is waiting (true), or the wait
    // time, a cancel or `earlier` has come, or `done` holds (false). A cancel
    // and `done` are seen within a short slice.
    bool waitForDatagram(LanSocket& socket, QDeadlineTimer earlier = QDeadlineTimer(QDeadlineTimer::Forever),
        const std::function<bool()>& done = {}) const;

private:
    QDeadlineTimer m_deadline;
    const std::atomic<std::uint64_t>& m_cancelGeneration;
    std::uint64_t m_startGeneration;
};

// Runs `body` once per address, each on a thread of its own, and joins them all.
void runPerAddress(
    const QList<LanLocalAddress>& addresses, const std::function<void(const LanLocalAddress&)>& body);
