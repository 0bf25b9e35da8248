#pragma once

// The AVI file of a recording, written as the frames come: video in "00dc"
// chunks (a key frame behind an 8-byte mark that carries its second), 16-bit
// mono PCM sound in "01wb" chunks and the "idx1" index at the end. The stream
// player's data recordings and the decode channels' own recordings both write
// through it, so every AVI recording has one layout; docs/recording-formats.md
// describes it and what a crash costs.
//
// The header follows the file while it grows (at the first key frame, when
// sound appears, then after every second of video), so a file cut off by a
// crash plays up to its last second. Used by one thread at a time.

#include "AviHeader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tarn::avi {

class AviFile;

// What a key frame says of the picture.
struct PictureFormat {
    VideoCodec codec = VideoCodec::H264;
    std::uint32_t frameRate = 0; // 0 counts as 25
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct ByteSpan {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
};

class AviRecorder {
public:
    enum class Result {
        Written,
        Refused, // before the first key frame, or after a lost video frame until the next key frame
        Failed,  // a write failed or the file reached its largest size: see error()
    };

    // Creates the file (replacing one of that name) and deletes a side index
    // left by an earlier recording of that name. Null, with `error` set, when
    // the file cannot be created or the path is too long.
    static std::unique_ptr<AviRecorder> create(const std::string& path, std::string& error);
    ~AviRecorder();
    AviRecorder(const AviRecorder&) = delete;
    AviRecorder& operator=(const AviRecorder&) = delete;

    // A key frame's Annex B data; `timeSec` is its second as the stream
    // header gives it. The header takes the picture format of the last one.
    Result addKeyFrame(const PictureFormat& format, std::uint32_t timeSec, ByteSpan annexB);
    // Any other frame of the video stream: `prefix` (side data, may be empty)
    // and then `payload` in one chunk. `countsAsPicture` is false for a frame
    // that is no picture of the stream; it is counted all the same, since a
    // reader counts the stream's chunks.
    Result addVideoChunk(ByteSpan prefix, ByteSpan payload, bool countsAsPicture = true);
    // Sound as 16-bit little-endian mono samples at `sampleRate`. Before the
    // first key frame it is refused but makes the file one with sound.
    Result addSound(ByteSpan pcm16, std::uint32_t sampleRate);

    // Writes the index and the final header and closes the file. False, with
    // error() set, when no key frame was ever written (the file keeps its
    // zero header) or a write failed (the file stays readable without index).
    bool finish();

    bool hasVideo() const { return m_hasVideo; }
    // Bytes in the file so far, counted rather than asked of the kernel.
    std::uint64_t fileBytes() const;
    const std::string& path() const;
    // What the last Failed result or failed finish() was about.
    const std::string& error() const { return m_error; }

private:
    explicit AviRecorder(std::unique_ptr<AviFile> file);
    Result written(bool ok, bool video);

    std::unique_ptr<AviFile> m_file;
    StreamCounts m_counts;
    bool m_hasVideo = false;
    bool m_waitForKeyFrame = true;
    bool m_headerWritten = false;
    bool m_headerHasAudio = false;
    std::uint32_t m_framesSinceHeader = 0;
    std::string m_error;
};

} // namespace tarn::avi
