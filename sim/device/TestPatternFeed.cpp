// The test picture: a moving bar over a drifting gradient, with a 1 kHz tone,
// and channel N's number as N bright squares in a dark band along the bottom
// (channel 0's band is empty). Encoded once per size and channel with libx264 and
// G.711 A-law, then looped without re-encoding.

#include "MediaFeed.h"

#include "StreamFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace tarn::devsim {
namespace {

// Supplies an endless loop of H.264 pictures and A-law tone, drawn and computed in memory.
// makeTestPatternFeed gets the encoded loop from encodedLoop, which encodes on the first request
// for a size and channel and then hands out the same constant data. Each TestPatternFeed keeps its
// own position, so feeds can share a loop without disturbing each other. Video and audio must both
// hold kLoopFrames entries, because one index walks through the two.
constexpr int kFrameRate = 25;
constexpr int kLoopFrames = 50; // two seconds
constexpr int kKeyInterval = 25;
constexpr int kAudioRate = 8000;
// 8000 / 25 = 320 samples, the 40 ms of one picture. The division has to come out even, or the
// tone would drift from the pictures.
constexpr int kSamplesPerFrame = kAudioRate / kFrameRate;
// Two seconds hold 2000 whole cycles, so the end of the loop meets its start without a jump in the
// wave.
constexpr double kToneHz = 1000.0;
constexpr double kToneLevel = 8000.0;

struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
template <typename T> using Owned = std::unique_ptr<T, CodecDeleter>;

// The squares of the channel mark, in luma rows [top, top + side).
void drawChannelMark(AVFrame& frame, int channel)
{
    const ChannelMark mark = channelMark(frame.width, frame.height);
    // The dark band reaches half a side above and below the squares. At 640x480 the side is 20 and
    // the top 440, so it covers rows 430 to 469.
    for (int y = mark.top - mark.side / 2; y < mark.top + mark.side + mark.side / 2; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const int slot = x / mark.pitch;
            // A square fills the right end of its slot. With pitch 40 and side 20, channel 2
            // lights columns 20 to 39 and 60 to 79.
            const bool square = slot < channel && x % mark.pitch >= mark.pitch - mark.side && y >= mark.top
                && y < mark.top + mark.side;
            frame.data[0][y * frame.linesize[0] + x] = square ? 235 : 16;
        }
}

void drawPicture(AVFrame& frame, int index, int channel)
{
    // Multiplying before dividing spreads the rounding: at width 640 the bar starts at 0, 12, 25
    // and so on up to 627, then at 0 again when the loop restarts.
    const int barX = (index * frame.width / kLoopFrames) % frame.width;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool bar = x >= barX && x < barX + frame.width / 16;
            // The gradient stays within 16 to 215, so the bar at 235 is brighter than all of it.
            frame.data[0][y * frame.linesize[0] + x]
                = bar ? 235 : static_cast<std::uint8_t>(16 + (x + y + index * 4) % 200);
        }
    // Must follow the luma loop, which would otherwise paint over the mark.
    drawChannelMark(frame, channel);
    for (int y = 0; y < frame.height / 2; ++y)
        for (int x = 0; x < frame.width / 2; ++x) {
            // The remainder can be negative: x 0 at index 49 gives -49 and so 79. Values run from
            // 79 to 191 and fit a byte.
            frame.data[1][y * frame.linesize[1] + x] = static_cast<std::uint8_t>(128 + (x - index) % 64);
            frame.data[2][y * frame.linesize[2] + x] = static_cast<std::uint8_t>(128 + (y + index) % 64);
        }
}

struct Packet {
    std::string bytes;
    bool key;
};

bool drain(AVCodecContext& codec, AVPacket& packet, std::vector<Packet>& out)
{
    for (;;) {
        const int got = avcodec_receive_packet(&codec, &packet);
        // EAGAIN means the encoder wants more input, EOF that it is flushed; both end the draining
        // normally.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        // The bytes are copied because the unref below gives up the packet's buffer.
        out.push_back(
            {std::string(reinterpret_cast<const char*>(packet.data), static_cast<std::size_t>(packet.size)),
                (packet.flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(&packet);
    }
}

bool encodeVideo(int width, int height, int channel, std::vector<MediaFrame>& frames, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    Owned<AVCodecContext> context(codec ? avcodec_alloc_context3(codec) : nullptr);
    Owned<AVFrame> picture(av_frame_alloc());
    Owned<AVPacket> packet(av_packet_alloc());
    if (!context || !picture || !packet) {
        error = "no H.264 encoder";
        return false;
    }
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, kFrameRate};
    context->framerate = {kFrameRate, 1};
    context->gop_size = kKeyInterval;
    // Without B-frames, packets leave the encoder in display order, so packet i is picture i.
    context->max_b_frames = 0;
    // These options take effect when the encoder is opened, so they must be set before
    // avcodec_open2.
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || av_frame_get_buffer(picture.get(), 0) < 0) {
        error = "cannot open the H.264 encoder";
        return false;
    }
    std::vector<Packet> packets;
    for (int i = 0; i < kLoopFrames; ++i) {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame its own copy in that case, so drawing cannot change a picture already sent.
        av_frame_make_writable(picture.get());
        drawPicture(*picture, i, channel);
        picture->pts = i;
        // The loop must restart on a key frame, and every key frame opens a GOP.
        picture->pict_type = i % kKeyInterval == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (avcodec_send_frame(context.get(), picture.get()) < 0 || !drain(*context, *packet, packets)) {
            error = "H.264 encoding failed";
            return false;
        }
    }
    // A null frame starts the flush, which brings out packets the encoder still holds back.
    avcodec_send_frame(context.get(), nullptr);
    drain(*context, *packet, packets);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        MediaFrame frame;
        frame.kind = packets[i].key ? MediaFrame::Kind::KeyFrame : MediaFrame::Kind::Video;
        frame.payload = std::move(packets[i].bytes);
        frame.encodeType = TSF_ENCODE_H264;
        frame.width = width;
        frame.height = height;
        frame.frameRate = kFrameRate;
        frames.push_back(std::move(frame));
    }
    return frames.size() == static_cast<std::size_t>(kLoopFrames)
        && frames.front().kind == MediaFrame::Kind::KeyFrame;
}

bool encodeTone(std::vector<Packet>& chunks, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_ALAW);
    Owned<AVCodecContext> context(codec ? avcodec_alloc_context3(codec) : nullptr);
    Owned<AVFrame> samples(av_frame_alloc());
    Owned<AVPacket> packet(av_packet_alloc());
    if (!context || !samples || !packet) {
        error = "no G.711 encoder";
        return false;
    }
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    context->sample_rate = kAudioRate;
    av_channel_layout_default(&context->ch_layout, 1);
    samples->format = AV_SAMPLE_FMT_S16;
    samples->nb_samples = kSamplesPerFrame;
    samples->sample_rate = kAudioRate;
    av_channel_layout_default(&samples->ch_layout, 1);
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || av_frame_get_buffer(samples.get(), 0) < 0) {
        error = "cannot open the G.711 encoder";
        return false;
    }
    for (int i = 0; i < kLoopFrames; ++i) {
        av_frame_make_writable(samples.get());
        auto* pcm = reinterpret_cast<std::int16_t*>(samples->data[0]);
        for (int s = 0; s < kSamplesPerFrame; ++s) {
            // Time runs on across chunks, chunk 1 starting at sample 320 or 0.04 s, so the wave
            // has no break between them.
            const double t = static_cast<double>(i * kSamplesPerFrame + s) / kAudioRate;
            pcm[s] = static_cast<std::int16_t>(kToneLevel * std::sin(2 * M_PI * kToneHz * t));
        }
        if (avcodec_send_frame(context.get(), samples.get()) < 0 || !drain(*context, *packet, chunks)) {
            error = "G.711 encoding failed";
            return false;
        }
    }
    // Each frame of samples gives one packet of 320 bytes, one per sample, so no flush is needed
    // to reach 50.
    return chunks.size() == static_cast<std::size_t>(kLoopFrames);
}

struct EncodedLoop {
    std::vector<MediaFrame> video;
    std::vector<Packet> audio;
};

// One loop per picture size and channel for the whole process.
std::shared_ptr<const EncodedLoop> encodedLoop(int width, int height, int channel, std::string& error)
{
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int>, std::shared_ptr<const EncodedLoop>> loops;
    // Held during encoding too, so a second request for the same loop waits for the first instead
    // of encoding it again.
    std::lock_guard lock(mutex);
    auto& loop = loops[{width, height, channel}];
    if (!loop) {
        // Built aside and stored only when both parts succeed; after a failure the entry stays
        // null and the next request tries again.
        auto encoded = std::make_shared<EncodedLoop>();
        if (!encodeVideo(width, height, channel, encoded->video, error) || !encodeTone(encoded->audio, error))
            return nullptr;
        loop = std::move(encoded);
    }
    return loop;
}

class TestPatternFeed : public MediaFeed {
public:
    explicit TestPatternFeed(std::shared_ptr<const EncodedLoop> loop)
        : m_loop(std::move(loop))
    {
    }

    // Calls alternate between picture and tone and never report an end. The gaps run 0, 0, 40000,
    // 0, 40000 microseconds: only a picture after the first one waits.
    bool next(MediaFrame& frame, std::chrono::microseconds& gap) override
    {
        // Each picture is followed by its share of the tone, both due together.
        if (m_audioNext) {
            // Clears the size and frame rate that the caller's frame may still carry from a
            // picture.
            frame = {};
            frame.kind = MediaFrame::Kind::Audio;
            frame.payload = m_loop->audio[m_index].bytes;
            gap = std::chrono::microseconds(0);
            m_audioNext = false;
            // The index moves on only after the tone, so a picture and its audio share it; after
            // 49 it returns to 0.
            m_index = (m_index + 1) % m_loop->video.size();
            return true;
        }
        frame = m_loop->video[m_index];
        gap = m_started ? std::chrono::microseconds(1000000 / kFrameRate) : std::chrono::microseconds(0);
        m_started = true;
        m_audioNext = true;
        return true;
    }

private:
    std::shared_ptr<const EncodedLoop> m_loop;
    std::size_t m_index = 0;
    bool m_audioNext = false;
    bool m_started = false;
};

} // namespace

ChannelMark channelMark(int width, int height)
{
    ChannelMark mark;
    // The floor of 8 keeps the squares 4 pixels wide in narrow pictures and the pitch, a divisor
    // in drawChannelMark, above zero.
    mark.pitch = std::max(width / 16, 8);
    mark.side = mark.pitch / 2;
    // Leaves one side's height free below the squares.
    mark.top = height - 2 * mark.side;
    return mark;
}

std::unique_ptr<MediaFeed> makeTestPatternFeed(int width, int height, std::string& error)
{
    return makeTestPatternFeed(width, height, 0, error);
}

std::unique_ptr<MediaFeed> makeTestPatternFeed(int width, int height, int channel, std::string& error)
{
    auto loop = encodedLoop(width, height, channel, error);
    if (!loop)
        return nullptr;
    return std::make_unique<TestPatternFeed>(std::move(loop));
}

} // namespace tarn::devsim
