#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVStream;
struct AVPacket;
struct AVRational;

namespace talvo {

class AacEncoder;

struct WriterOptions {
    std::uint8_t encodeType = 0; // enum TsfEncodeType
    int width = 0;               // 0: taken from the first key frame
    int height = 0;
    int frameRate = 25;
    bool audio = false;       // 8 kHz mono, as AAC
    std::int64_t startMs = 0; // wall-clock time of the first picture, ms since 1970
};

// Writes video as it comes (Annex B H.264 or H.265, no re-encoding) and 8 kHz
// mono sound into an MP4 file through libavformat, for conversions. Pictures
// are timed by their wall-clock stamps, so gaps in a stream stay gaps in the
// file. The file is complete after finish(). (AVI files are written by the
// library's own AVI writer, as the recordings are.)
class MediaWriter {
public:
    // `keyFrame` is the first picture's Annex B data; the picture size comes
    // from it, as the stream headers may round it or lack it.
    static std::unique_ptr<MediaWriter> open(const std::string& path, WriterOptions options,
        const std::uint8_t* keyFrame, std::size_t keyLength, int& error);
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    bool writeVideo(const std::uint8_t* data, std::size_t length, bool keyFrame, std::int64_t stampMs);
    bool writeAudio(const std::int16_t* samples, std::size_t count);
    bool flush();
    // Writes the index and closes the file. False when any write failed.
    bool finish();
    bool failed() const { return m_failed; }
    // Bytes written so far, those still buffered included.
    std::uint64_t fileBytes() const;

private:
    explicit MediaWriter(const WriterOptions& options);
    bool start(const std::string& path);
    bool writePacket(AVPacket* packet, AVStream* stream, AVRational timeBase);
    void close();

    WriterOptions m_options;
    AVFormatContext* m_format = nullptr;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
    AVPacket* m_packet = nullptr;
    std::unique_ptr<AacEncoder> m_aac;
    std::int64_t m_lastVideoPts = -1;
    bool m_failed = false;
    bool m_finished = false;
};

} // namespace talvo
