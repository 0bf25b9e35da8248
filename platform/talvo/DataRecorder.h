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
class DataRecorder {
public:
    // Fails (with `error`) when the file cannot be created.
    static std::unique_ptr<DataRecorder> start(const std::string& path, int& error);

    // Takes the frames of the stream in order.
    void take(const tarn::stream::Frame& frame);
    // Completes the file. False when a write error ended the recording.
    bool stop();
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
    void takeVideo(const tarn::stream::Frame& frame);
    void takeSound(const tarn::stream::Frame& frame);
    tarn::avi::PictureFormat pictureFormat(const tarn::stream::Frame& keyFrame);
    void check(tarn::avi::AviRecorder::Result result);

    std::string m_path;
    std::unique_ptr<tarn::avi::AviRecorder> m_avi;
    bool m_failed = false;
    std::uint8_t m_encodeType = 0; // of the first key frame: one file holds one codec
    // The picture size the stream decodes to, for the key-frame header it was
    // probed for: the header may round the size.
    TsfHeader m_probedHeader{};
    int m_width = 0;
    int m_height = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace talvo
