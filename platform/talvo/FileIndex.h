#pragma once

#include "FrameSplitter.h"
#include "StreamFormat.h"
#include "Timeline.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace talvo {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Bytes in the open file; 0 when it cannot tell.
std::uint64_t fileBytes(std::FILE* file);

// Where one frame's payload lies in a file, and what its header says.
struct IndexEntry {
    std::uint64_t offset = 0; // of the payload
    TsfHeader header{};       // payloadLength: bytes at offset
    std::int64_t stampMs = 0;
    std::uint32_t frameRate = 0;
    bool pcm16 = false; // audio that is 16-bit PCM already (AVI), not of the stream's codecs
};

// The frames of a file in file order. A file cut off in mid-frame ends with
// the last whole frame.
struct FileIndex {
    std::vector<IndexEntry> entries;
    std::vector<std::size_t> video; // entries[video[i]] is video frame i
};

// Reads a framed-stream file once, from its start to its end, frame by
// frame: a conversion takes the frames as they come, with no index and no
// second read. A file cut off in mid-frame ends with the last whole frame.
class StreamFileReader {
public:
    explicit StreamFileReader(std::FILE* file);

    // The next whole frame, valid until the next call; false at the end.
    bool next(tarn::stream::Frame& frame);
    // Of the last frame returned: its time (milliseconds since 1970), the
    // frame rate of the key frame before it, and the bytes of the file up to
    // its end.
    std::int64_t stampMs() const { return m_stampMs; }
    std::uint32_t frameRate() const { return m_timeline.frameRate(); }
    std::uint64_t frameEnd() const { return m_frameEnd; }

private:
    std::FILE* m_file;
    tarn::stream::FrameSplitter m_splitter;
    StreamTimeline m_timeline;
    std::uint64_t m_appended = 0;
    std::uint64_t m_frameEnd = 0;
    std::int64_t m_stampMs = 0;
};

// Builds the index of a framed-stream file. False when it holds no video.
bool indexStreamFile(std::FILE* file, FileIndex& index);
// Builds the index of an AVI file: the device recordings (also those whose
// header was never written) and standard AVI with H.264 or H.265 video.
bool indexAviFile(std::FILE* file, FileIndex& index);

} // namespace talvo
