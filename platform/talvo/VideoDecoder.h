#pragma once

#include <cstddef>
#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace talvo {

// Receives each picture the decoder gives out; `frame` is valid during the call.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual void onPicture(const AVFrame& frame, std::int64_t stampMs) = 0;
};

// One libavcodec decoder of Annex B H.264 or H.265, on the calling thread
// only (no decoder threads), recreated when the encode type changes. Until a
// key frame arrives after a (re)start, other frames are dropped, so decoding
// never starts on a frame that needs references it does not have.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes one frame's payload; false when it was dropped or refused.
    bool decode(std::uint8_t encodeType, bool keyFrame, const std::uint8_t* data, std::size_t length,
        std::int64_t stampMs, PictureSink& sink);
    // Gives out the pictures the decoder still holds (reordering delay); the
    // next picture then needs a key frame.
    void drain(PictureSink& sink);
    // Forgets the stream: the next picture needs a key frame.
    void reset();
    // Whether the decoder may hold pictures back for reordering.
    bool holdsPictures() const;

private:
    bool open(std::uint8_t encodeType);
    void close();
    void receive(PictureSink& sink);

    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    std::uint8_t m_encodeType = 0;
    bool m_needKeyFrame = true;
};

// The size of the picture a key frame decodes to; false when it does not
// decode. Recorders take the size from the stream itself this way.
bool probePictureSize(
    std::uint8_t encodeType, const std::uint8_t* data, std::size_t length, int& width, int& height);

} // namespace talvo
