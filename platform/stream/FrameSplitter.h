#pragma once

#include "StreamFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarn::stream {

// One whole frame of the framed stream, header first. `data` points into the
// splitter and stays valid until the splitter is next appended to or reset.
struct Frame {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0; // header + payload
    TsfHeader header{};

    const std::uint8_t* payload() const { return data + header.headerLength; }
    bool isVideo() const { return header.kind == TSF_KIND_KEY_FRAME || header.kind == TSF_KIND_VIDEO; }
    bool isKeyFrame() const { return header.kind == TSF_KIND_KEY_FRAME; }
    bool isAudio() const { return tsf_is_audio_kind(header.kind) != 0; }
};

// Cuts a byte stream that arrives in pieces of any size into whole frames.
// Bytes that belong to no frame (garbage, the tail of a frame whose start was
// missed) are skipped up to the next valid frame start. A header whose payload
// exceeds the format's caps, a video payload that is not Annex B, or one that
// holds a frame start (which Annex B cannot) counts as garbage, so a damaged
// length costs at most the frame it belongs to.
// Not thread-safe; one splitter per stream.
class FrameSplitter {
public:
    // Pending bytes are bounded: a frame needs at most a long header and the
    // largest payload, and a caller takes frames between appends.
    static constexpr std::size_t kDefaultMaxPending = 2 * (TSF_LONG_HEADER + TSF_MAX_VIDEO_PAYLOAD);

    explicit FrameSplitter(std::size_t maxPending = kDefaultMaxPending)
        : m_maxPending(maxPending)
    {
    }

    // Takes a piece. False, taking nothing, when the bytes not yet returned as
    // frames would exceed the bound; the caller takes frames first.
    bool append(const std::uint8_t* data, std::size_t length);
    // The same for a caller that reads straight into the splitter: room for
    // `length` more bytes after the pending ones (null, reserving nothing,
    // when they would exceed the bound), of which commit() then takes the
    // first `taken`. Frames returned before are no longer valid.
    std::uint8_t* reserve(std::size_t length);
    void commit(std::size_t taken);

    // The next whole frame, or nothing until more bytes arrive.
    std::optional<Frame> next();

    // Forgets every pending byte: the next frame comes from the next append.
    void reset();

    std::size_t pendingBytes() const { return m_end - m_begin; }

private:
    enum class Check { Valid, NeedMore, Invalid };
    Check checkFrameAt(std::size_t pos, TsfHeader& header);
    void skip(std::size_t count);

    std::vector<std::uint8_t> m_buffer;
    std::size_t m_begin = 0;    // first byte not yet returned or skipped
    std::size_t m_end = 0;      // one past the last byte taken
    std::size_t m_reserved = 0; // room after m_end that reserve() handed out
    std::size_t m_maxPending;
    // How far the payload of the video frame waiting at m_scannedFrame has
    // been searched for frame starts, so a long frame is searched once.
    std::size_t m_scannedFrame = SIZE_MAX;
    std::size_t m_scannedTo = 0;
};

} // namespace tarn::stream
