/*
 * Holds frames between the thread that feeds a stream and the one that decodes it. Byte and video
 * counts are kept in step with the deque by each method that adds or removes frames, since the
 * overflow and lag checks rely on them. Once a live frame is lost, push() turns frames away until
 * a key frame fits.
 */
#include "FrameQueue.h"

#include <algorithm>

namespace talvo {

namespace {
constexpr std::size_t kMaxSpareBuffers = 64;
}

FrameQueue::Push FrameQueue::push(
    const tarn::stream::Frame& frame, std::int64_t stampMs, std::uint32_t frameRate)
{
    const bool video = frame.isVideo();
    if (m_live) {
        if (overflows(frame.length)) {
            m_needKeyFrame = true;
            if (m_overflow == Overflow::DropIncoming) {
                ++m_dropped;
                return Push::Dropped;
            }
            // What waits is stale by now, sound included: start again at a key frame.
            m_dropped += m_frames.size();
            // The incoming frame is not lost by this: if it is a key frame it passes the next test
            // and becomes the first in the empty queue.
            clear();
        }
        if (m_needKeyFrame && !frame.isKeyFrame()) {
            ++m_dropped;
            return Push::Dropped;
        }
    } else if (m_bytes + frame.length > m_capacity * kPlaybackLimitFactor) {
        return Push::Refused;
    }
    if (frame.isKeyFrame())
        m_needKeyFrame = false;

    QueuedFrame queued;
    if (!m_spare.empty()) {
        // assign() below reuses the spare buffer's capacity where it is large enough.
        queued.bytes = std::move(m_spare.back());
        m_spare.pop_back();
    }
    queued.bytes.assign(frame.data, frame.data + frame.length);
    queued.header = frame.header;
    queued.stampMs = stampMs;
    queued.frameRate = frameRate;
    m_bytes += frame.length;
    m_videoFrames += video ? 1 : 0;
    m_frames.push_back(std::move(queued));
    return Push::Taken;
}

bool FrameQueue::overflows(std::size_t length) const
{
    // A recording takes a frame larger than the whole queue when nothing
    // waits: the disk is not behind then.
    const bool alone = m_overflow == Overflow::DropIncoming && m_bytes == 0;
    // With capacity 100 and 80 bytes waiting, a frame of 30 overflows, one of 20 still fits.
    return !alone && m_bytes + length > m_capacity;
}

bool FrameQueue::pop(QueuedFrame& out)
{
    if (m_live && m_videoFrames > m_lagFrames)
        skipToNewestKeyFrame();
    if (m_frames.empty())
        return false;
    // Must come before the move, which would otherwise discard the old buffer of `out`.
    recycle(out);
    out = std::move(m_frames.front());
    m_frames.pop_front();
    // `out` now holds the frame just taken, so its size is what leaves the count.
    m_bytes -= out.bytes.size();
    m_videoFrames -= out.isVideo() ? 1 : 0;
    return true;
}

void FrameQueue::recycle(QueuedFrame& frame)
{
    if (frame.bytes.capacity() > 0 && m_spare.size() < kMaxSpareBuffers)
        m_spare.push_back(std::move(frame.bytes));
    frame.bytes.clear();
}

void FrameQueue::putBack(std::deque<QueuedFrame>&& frames)
{
    // Goes backwards because push_front reverses the order: putting back 1, 2, 3 adds 3 first and
    // 1 last.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        m_bytes += it->bytes.size();
        m_videoFrames += it->isVideo() ? 1 : 0;
        m_frames.push_front(std::move(*it));
    }
    frames.clear();
}

void FrameQueue::clear()
{
    for (auto& f : m_frames)
        recycle(f);
    m_frames.clear();
    m_bytes = 0;
    m_videoFrames = 0;
}

void FrameQueue::skipToNewestKeyFrame()
{
    const auto newest = std::find_if(
        m_frames.rbegin(), m_frames.rend(), [](const QueuedFrame& f) { return f.isKeyFrame(); });
    if (newest == m_frames.rend())
        return;
    // base() of a reverse iterator points one past its element, so prev() gives the key frame
    // itself, which stays queued.
    const auto keyAt = std::prev(newest.base());
    for (auto it = m_frames.begin(); it != keyAt; ++it) {
        ++m_dropped;
        m_bytes -= it->bytes.size();
        m_videoFrames -= it->isVideo() ? 1 : 0;
        recycle(*it);
    }
    m_frames.erase(m_frames.begin(), keyAt);
}

} // namespace talvo
