/*
 * Turns encoded H.264 or H.265 frames into pictures through libavcodec and hands each to a sink
 * during the call. decode() opens the codec itself when the type changes and refuses frames until
 * a key frame arrives; drain() and reset() start that wait again. Pictures may come out later than
 * the frames that hold them, so drain() delivers the last ones.
 */
#include "VideoDecoder.h"

#include "StreamFormat.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

namespace talvo {

namespace {
// Damaged streams are expected; the decoder's complaints about them would
// only fill the host's output.
void quietenLibav()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}
} // namespace

VideoDecoder::VideoDecoder()
    : m_packet(av_packet_alloc())
    , m_frame(av_frame_alloc())
{
    quietenLibav();
}

VideoDecoder::~VideoDecoder()
{
    close();
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

bool VideoDecoder::open(std::uint8_t encodeType)
{
    close();
    const AVCodec* codec
        = avcodec_find_decoder(encodeType == TSF_ENCODE_H265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (codec == nullptr)
        return false;
    m_context = avcodec_alloc_context3(codec);
    if (m_context == nullptr)
        return false;
    m_context->thread_count = 1; // one thread per playing port: the decode thread itself
    if (avcodec_open2(m_context, codec, nullptr) < 0) {
        close();
        return false;
    }
    m_encodeType = encodeType;
    return true;
}

void VideoDecoder::close()
{
    avcodec_free_context(&m_context);
    m_encodeType = 0;
    m_needKeyFrame = true;
}

bool VideoDecoder::decode(std::uint8_t encodeType, bool keyFrame, const std::uint8_t* data,
    std::size_t length, std::int64_t stampMs, PictureSink& sink)
{
    if (encodeType != m_encodeType || m_context == nullptr) {
        // A codec change takes effect at a key frame; until then frames of the new type are
        // refused and the decoder in use stays as it is.
        if (!keyFrame || !open(encodeType))
            return false;
    }
    if (m_needKeyFrame && !keyFrame)
        return false;
    m_needKeyFrame = false;
    if (m_packet == nullptr || m_frame == nullptr || length == 0)
        return false;
    // The packet borrows the frame's bytes; libavcodec copies what it keeps.
    m_packet->data = const_cast<std::uint8_t*>(data);
    m_packet->size = static_cast<int>(length);
    m_packet->pts = stampMs;
    m_packet->flags = keyFrame ? AV_PKT_FLAG_KEY : 0;
    const int sent = avcodec_send_packet(m_context, m_packet);
    // The bytes belong to the caller, so the packet must not go on pointing at them after the
    // call.
    m_packet->data = nullptr;
    m_packet->size = 0;
    receive(sink);
    return sent >= 0;
}

void VideoDecoder::receive(PictureSink& sink)
{
    // One packet may yield no picture or several; the loop ends when the decoder wants more input,
    // is drained or fails.
    while (avcodec_receive_frame(m_context, m_frame) >= 0) {
        const std::int64_t stamp = m_frame->best_effort_timestamp != AV_NOPTS_VALUE
            ? m_frame->best_effort_timestamp
            : m_frame->pts;
        // The frame is released right after this call, so a sink that needs it longer must take
        // its own reference or copy.
        sink.onPicture(*m_frame, stamp);
        av_frame_unref(m_frame);
    }
}

void VideoDecoder::drain(PictureSink& sink)
{
    if (m_context == nullptr)
        return;
    avcodec_send_packet(m_context, nullptr);
    receive(sink);
    // After the null packet the decoder takes no more input until it is flushed; without this the
    // next decode() would fail.
    avcodec_flush_buffers(m_context);
    m_needKeyFrame = true;
}

void VideoDecoder::reset()
{
    if (m_context != nullptr)
        avcodec_flush_buffers(m_context);
    m_needKeyFrame = true;
}

namespace {
class SizeSink final : public PictureSink {
public:
    void onPicture(const AVFrame& frame, std::int64_t) override
    {
        width = frame.width;
        height = frame.height;
    }
    int width = 0;
    int height = 0;
};
} // namespace

bool probePictureSize(
    std::uint8_t encodeType, const std::uint8_t* data, std::size_t length, int& width, int& height)
{
    VideoDecoder decoder;
    SizeSink sink;
    decoder.decode(encodeType, true, data, length, 0, sink);
    // The single frame may still sit in the decoder after decode(); draining brings it out before
    // the size is read.
    decoder.drain(sink);
    if (sink.width <= 0 || sink.height <= 0)
        return false;
    width = sink.width;
    height = sink.height;
    return true;
}

// Judges by the codec's reordering delay, not by a count of pictures actually waiting.
bool VideoDecoder::holdsPictures() const { return m_context != nullptr && m_context->has_b_frames > 0; }

} // namespace talvo
