#pragma once

#include "FrameQueue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace talvo {

// A recorded file as a sequence of frames of the framed stream, with an
// index for seeking. Opened by content (see openFileSource).
class FileSource {
public:
    virtual ~FileSource() = default;

    // The next frame in file order; false at the end.
    virtual bool next(QueuedFrame& out) = 0;
    // Video frames in the file.
    virtual std::size_t videoFrames() const = 0;
    // Whether the file holds sound.
    virtual bool hasAudio() const = 0;
    // Makes next() start at the key frame at or before video frame `index`.
    // Returns the index of that key frame.
    virtual std::size_t seekKeyFrameBefore(std::size_t index) = 0;
    // The stamp of video frame `index` (milliseconds since 1970).
    virtual std::int64_t stampOf(std::size_t index) const = 0;
    // Bytes of the file up to the end of the frame next() returned last.
    virtual std::uint64_t position() const = 0;
    // Bytes in the file.
    virtual std::uint64_t size() const = 0;
};

// Opens `path` by content: the framed stream under any name, or an AVI file
// (the device recordings and the player's own). Null with `error` set
// (enum TalvoError) when the file cannot be read.
std::unique_ptr<FileSource> openFileSource(const std::string& path, int& error);
// The same for AVI files alone: null with TALVO_ERR_FORMAT for any other file,
// which may still be the framed stream.
std::unique_ptr<FileSource> openAviSource(const std::string& path, int& error);

} // namespace talvo
