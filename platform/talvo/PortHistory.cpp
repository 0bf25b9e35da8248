// Single frames back in a played-back stream: the frames since the key frame
// before the newest one are kept, and a step back decodes them again from
// the key frame before the picture asked for, showing that picture alone.
#include "Port.h"

#include <algorithm>

namespace talvo {

namespace {

// Beyond this many frames (a stream with very long groups of pictures) the
// oldest group is given up.
constexpr std::size_t kMostRemembered = 500;

bool isKey(const QueuedFrame& frame) { return frame.isKeyFrame(); }

} // namespace

void Port::rememberLocked(const QueuedFrame& frame)
{
    if (m_file || m_queue.live() || !frame.isVideo())
        return;
    if (frame.isKeyFrame()) {
        const auto previous = std::find_if(m_history.rbegin(), m_history.rend(), isKey);
        if (previous != m_history.rend())
            m_history.erase(m_history.begin(), std::prev(previous.base()));
    }
    m_history.push_back(frame);
    if (m_history.size() > kMostRemembered) {
        const auto next = std::find_if(std::next(m_history.begin()), m_history.end(), isKey);
        m_history.erase(m_history.begin(), next);
    }
}

bool Port::stepBackLocked()
{
    const std::int64_t shown = m_shownStampMs.load(std::memory_order_relaxed);
    const auto target = std::find_if(
        m_history.rbegin(), m_history.rend(), [shown](const QueuedFrame& f) { return f.stampMs < shown; });
    if (target == m_history.rend())
        return fail(TALVO_ERR_ORDER);
    const auto key = std::find_if(target, m_history.rend(), isKey);
    if (key == m_history.rend())
        return fail(TALVO_ERR_ORDER);
    m_showFromMs = target->stampMs;
    const auto from = std::prev(key.base());
    std::deque<QueuedFrame> again(std::make_move_iterator(from), std::make_move_iterator(m_history.end()));
    m_history.erase(from, m_history.end());
    m_queue.putBack(std::move(again));
    m_paused = true;
    m_stepCredit = 1;
    m_flushRequested = true;
    ++m_generation;
    ++m_controlSerial;
    m_pacer.restart();
    m_wake.notify_all();
    return true;
}

void Port::forgetHistoryLocked()
{
    m_history.clear();
    m_showFromMs = kShowAll;
}

} // namespace talvo
