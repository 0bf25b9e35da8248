#pragma once

#include "AviRecorder.h"
#include "FrameSplitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvo {

// Records a port's stream into an AVI file, from the first key frame on:
// video as it comes, G.711 sound as 16-bit PCM, through the same AVI writer
// as the decode channels' recordings. Every frame reaches the file as it
// comes, and the header follows the file every second, so a crash costs at
// most the last second. A write error ends the recording; the file keeps
// what was written. Writes on the caller's thread: Recording gives it a
// thread of its own.
//
// A recording runs on from one file into the next without a lost picture:
// after cutAtNextKeyFrame, and at a key frame of another codec (one file
// holds one codec), the file is completed just before that key frame, which
// take() then refuses; the recording waits until continueIn gives it the
// next file, which begins with that key frame.
class DataRecorder {
public:
    // Fails (with `error`) when the file cannot be created.
    static std::unique_ptr<DataRecorder> start(const std::string& path, int& error);

    // Takes the frames of the stream in order. False, the frame not taken,
    // when the file ended before it: it belongs to the next file.
    bool take(const tarn::stream::Frame& frame);
    // Completes the file (a file that ended waits for nothing more). False
    // when a write error ended the recording.
    bool stop();
    void cutAtNextKeyFrame() { m_cutArmed = true; }
    // The next file of a recording whose file ended; false when it cannot
    // be created (a full disk), leaving no file.
    static std::unique_ptr<tarn::avi::AviRecorder> createFile(const std::string& path);
    void continueIn(const std::string& path, std::unique_ptr<tarn::avi::AviRecorder> file);
    // A write error has ended the recording: further frames are ignored.
    bool failed() const { return m_failed; }
    // A key frame is in the file.
    bool hasPictures() const { return m_avi && m_avi->hasVideo(); }
    // Bytes in the file so far.
    std::uint64_t fileBytes() const { return m_avi ? m_avi->fileBytes() : 0; }

private:
    DataRecorder(std::string path, std::unique_ptr<tarn::avi::AviRecorder> avi)
        : m_path(std::move(path))
        , m_avi(std::move(avi))
    {
    }
    bool takeVideo(const tarn::stream::Frame& frame);
    void endFile();
    void takeSound(const tarn::stream::Frame& frame);
    tarn::avi::PictureFormat pictureFormat(const tarn::stream::Frame& keyFrame);
    void check(tarn::avi::AviRecorder::Result result);

    std::string m_path;
    std::unique_ptr<tarn::avi::AviRecorder> m_avi;
    bool m_failed = false;
    bool m_cutArmed = false;
    std::uint8_t m_encodeType = 0; // of the first key frame: one file holds one codec
    // The picture size the stream decodes to, for the key-frame header it was
    // probed for: the header may round the size.
    TsfHeader m_probedHeader{};
    int m_width = 0;
    int m_height = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace talvo
