#pragma once

#include "FrameSplitter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace talvo {

// A frame waiting for the decode thread: its bytes (header first) and the
// time of its picture in milliseconds since 1970.
struct QueuedFrame {
    std::vector<std::uint8_t> bytes;
    TsfHeader header{};
    std::int64_t stampMs = 0;
    std::uint32_t frameRate = 0; // of the key frame before it
    std::int64_t fileIndex = -1; // files: index of the video frame

    const std::uint8_t* payload() const { return bytes.data() + header.headerLength; }
    bool isVideo() const { return header.kind == TSF_KIND_KEY_FRAME || header.kind == TSF_KIND_VIDEO; }
    bool isKeyFrame() const { return header.kind == TSF_KIND_KEY_FRAME; }
};

// The frames of one stream between InputData and the decode thread, counted
// in bytes. Buffers are recycled, so a steady stream allocates nothing.
// Not locked: the port's mutex guards it.
//
// Live: at most `capacity` bytes (a key frame alone may exceed it). A frame
// that does not fit drops every queued frame (Overflow::DropQueued, for
// pictures that must stay current) or itself (Overflow::DropIncoming, for a
// recording, where old frames are worth as much as new ones); either way
// frames are taken again from the next key frame that fits, so what comes
// out always decodes. A consumer that has fallen more than `lagFrames` video
// frames behind jumps to the newest queued key frame. Played back: nothing is
// dropped; the queue refuses frames only above 64 times its capacity.
class FrameQueue {
public:
    static constexpr std::size_t kPlaybackLimitFactor = 64;

    enum class Push { Taken, Dropped, Refused };
    enum class Overflow { DropQueued, DropIncoming };

    explicit FrameQueue(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    void setLive(bool live) { m_live = live; }
    bool live() const { return m_live; }
    void setLagFrames(std::size_t frames) { m_lagFrames = frames; }
    void setOverflow(Overflow overflow) { m_overflow = overflow; }

    Push push(const tarn::stream::Frame& frame, std::int64_t stampMs, std::uint32_t frameRate);
    // Moves the next frame into `out` (whose old buffer is recycled). False
    // when empty.
    bool pop(QueuedFrame& out);
    void recycle(QueuedFrame& frame);
    void clear();
    // Puts frames taken before back at the front, in their order, to be
    // decoded again.
    void putBack(std::deque<QueuedFrame>&& frames);

    bool empty() const { return m_frames.empty(); }
    std::size_t frames() const { return m_frames.size(); }
    std::size_t bytes() const { return m_bytes; }
    std::size_t capacity() const { return m_capacity; }
    std::uint64_t droppedFrames() const { return m_dropped; }

private:
    void skipToNewestKeyFrame();
    bool overflows(std::size_t length) const;

    std::deque<QueuedFrame> m_frames;
    std::vector<std::vector<std::uint8_t>> m_spare;
    std::size_t m_capacity;
    std::size_t m_bytes = 0;
    std::size_t m_videoFrames = 0;
    std::size_t m_lagFrames = 25;
    std::uint64_t m_dropped = 0;
    bool m_live = true;
    Overflow m_overflow = Overflow::DropQueued;
    bool m_needKeyFrame = false;
};

} // namespace talvo
