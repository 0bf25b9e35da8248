/*
 * Gathers PCM of any length into frames of the encoder's size, converts them to floats and hands
 * the packets to a caller's sink. open() must succeed first, since the other methods use its
 * context unchecked. finish() comes last: it sends a null frame, which drains the encoder, and
 * after that it takes no more frames.
 */
#include "AacEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace talvo {

namespace {
constexpr int kBitRate = 32000;
// Maps -32768 to -1.0 and 16384 to 0.5.
constexpr float kSampleScale = 1.0f / 32768.0f;
} // namespace

AacEncoder::~AacEncoder()
{
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

bool AacEncoder::open(int sampleRate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr)
        return false;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context == nullptr || m_frame == nullptr || m_packet == nullptr)
        return false;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->sample_rate = sampleRate;
    m_context->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    m_context->bit_rate = kBitRate;
    // One tick is one sample, so m_pts simply counts samples.
    m_context->time_base = AVRational{1, sampleRate};
    m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER; // MP4 keeps the configuration in its header
    if (avcodec_open2(m_context, codec, nullptr) < 0)
        return false;
    m_frame->format = m_context->sample_fmt;
    // frame_size is set by avcodec_open2, so the frame can only be shaped after it.
    m_frame->nb_samples = m_context->frame_size;
    m_frame->sample_rate = sampleRate;
    av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
    return av_frame_get_buffer(m_frame, 0) >= 0;
}

bool AacEncoder::describe(AVCodecParameters& parameters) const
{
    return avcodec_parameters_from_context(&parameters, m_context) >= 0;
}

bool AacEncoder::encode(const std::int16_t* samples, std::size_t count, const PacketSink& sink)
{
    m_pending.insert(m_pending.end(), samples, samples + count);
    const auto frameSize = static_cast<std::size_t>(m_context->frame_size);
    std::size_t used = 0;
    // With a frame size of 1024 and 2500 samples pending, two frames go out, used ends at 2048 and
    // 452 samples wait for the next call.
    for (; m_pending.size() - used >= frameSize; used += frameSize) {
        // The encoder may still hold a reference to the last frame's buffer, which must not be
        // overwritten.
        if (av_frame_make_writable(m_frame) < 0)
            return false;
        auto* out = reinterpret_cast<float*>(m_frame->data[0]);
        for (std::size_t i = 0; i < frameSize; ++i)
            out[i] = static_cast<float>(m_pending[used + i]) * kSampleScale;
        m_frame->pts = m_pts;
        m_pts += m_context->frame_size;
        if (!encodeFrame(m_frame, sink))
            return false;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

bool AacEncoder::encodeFrame(const AVFrame* frame, const PacketSink& sink)
{
    if (avcodec_send_frame(m_context, frame) < 0)
        return false;
    // One frame may yield no packet or several, so the loop runs until the encoder has none ready.
    while (avcodec_receive_packet(m_context, m_packet) >= 0) {
        const bool ok = sink(m_packet);
        av_packet_unref(m_packet);
        if (!ok)
            return false;
    }
    return true;
}

bool AacEncoder::finish(const PacketSink& sink) { return encodeFrame(nullptr, sink); }

} // namespace talvo
