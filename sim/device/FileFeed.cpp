// A recorded input passed through: packets of its H.264 or H.265 video in
// Annex B (parameter sets before every key frame), at the pace of their
// time stamps, from the start again at the end. Nothing is re-encoded.

#include "MediaFeed.h"

#include "StreamFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <optional>

namespace tarn::devsim {
namespace {

constexpr int kDefaultFrameRate = 25;
// A gap beyond this between two packets is a broken time stamp, not a pause.
constexpr auto kMaxGap = std::chrono::seconds(1);

// Reads packets of one video stream and passes them through a bitstream filter before handing them
// out. Call next only after open has succeeded, since it uses the input and the filter without
// checking them.
class FileFeed : public MediaFeed {
public:
    // Each of these calls accepts a pointer that is still null, so a feed whose open failed
    // halfway is released here too.
    ~FileFeed() override
    {
        av_bsf_free(&m_filter);
        av_packet_free(&m_packet);
        avformat_close_input(&m_input);
    }

    explicit FileFeed(bool loop)
        : m_loop(loop)
    {
    }

    bool open(const std::string& input, std::string& error)
    {
        m_packet = av_packet_alloc();
        if (!m_packet || avformat_open_input(&m_input, input.c_str(), nullptr, nullptr) < 0
            || avformat_find_stream_info(m_input, nullptr) < 0) {
            error = "cannot open " + input;
            return false;
        }
        m_stream = av_find_best_stream(m_input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // Evaluated only for a found stream; a negative index leaves the pointer null, which the
        // next test catches together with other codecs.
        const AVCodecParameters* parameters = m_stream >= 0 ? m_input->streams[m_stream]->codecpar : nullptr;
        if (!parameters
            || (parameters->codec_id != AV_CODEC_ID_H264 && parameters->codec_id != AV_CODEC_ID_HEVC)) {
            error = input + " holds no H.264 or H.265 video";
            return false;
        }
        const bool h264 = parameters->codec_id == AV_CODEC_ID_H264;
        m_encodeType = h264 ? TSF_ENCODE_H264 : TSF_ENCODE_H265;
        m_width = parameters->width;
        m_height = parameters->height;
        const AVRational rate = m_input->streams[m_stream]->avg_frame_rate;
        // The division drops the fraction: 30000/1001 gives 29 before the clamp, and a rate below
        // one frame per second becomes 1. The result must not be 0, because fill divides by it.
        m_frameRate = rate.num > 0 && rate.den > 0
            ? std::clamp(rate.num / rate.den, 1, static_cast<int>(TSF_MAX_FRAME_RATE))
            : kDefaultFrameRate;
        // MP4-style inputs store NAL units with a length in front; the filter replaces it with
        // start codes.
        const AVBitStreamFilter* annexB = av_bsf_get_by_name(h264 ? "h264_mp4toannexb" : "hevc_mp4toannexb");
        if (!annexB || av_bsf_alloc(annexB, &m_filter) < 0
            || avcodec_parameters_copy(m_filter->par_in, parameters) < 0) {
            error = "no Annex B filter";
            return false;
        }
        // Has to be set before av_bsf_init, which works out time_base_out; fill converts the
        // stamps with that.
        m_filter->time_base_in = m_input->streams[m_stream]->time_base;
        if (av_bsf_init(m_filter) < 0) {
            error = "no Annex B filter";
            return false;
        }
        return true;
    }

    bool next(MediaFrame& frame, std::chrono::microseconds& gap) override
    {
        // Empties the filter first and reads another packet only when it has nothing ready. The
        // bound keeps a long run of packets that yield no frame from holding the caller for ever.
        for (int attempts = 0; attempts < kMaxAttempts; ++attempts) {
            if (av_bsf_receive_packet(m_filter, m_packet) == 0) {
                fill(frame, gap);
                av_packet_unref(m_packet);
                return true;
            }
            const int read = av_read_frame(m_input, m_packet);
            if (read == AVERROR_EOF) {
                if (!m_loop || !rewind())
                    return false;
                continue;
            }
            if (read < 0)
                return false;
            if (m_packet->stream_index != m_stream) {
                av_packet_unref(m_packet);
                continue;
            }
            // On success the filter takes over the packet's data. On failure it is still ours, so
            // it is released and the loop goes on with the next packet.
            if (av_bsf_send_packet(m_filter, m_packet) < 0)
                av_packet_unref(m_packet);
        }
        return false;
    }

private:
    // Packets of other streams, and one rewind, may come between two frames.
    static constexpr int kMaxAttempts = 4096;

    bool rewind()
    {
        // fill sets the count back to 0, so the first rewind after a frame passes and a second one
        // with no frame in between ends the feed.
        if (++m_rewindsWithoutFrame > 1)
            return false; // an input without a single frame would loop for ever
        // Without this the first stamp after the rewind would be measured against the last one
        // before it.
        m_lastTime.reset();
        av_bsf_flush(m_filter);
        // A raw elementary stream has no time index: its start is byte 0.
        return av_seek_frame(m_input, m_stream, 0, AVSEEK_FLAG_BACKWARD) >= 0
            || av_seek_frame(m_input, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
    }

    void fill(MediaFrame& frame, std::chrono::microseconds& gap)
    {
        m_rewindsWithoutFrame = 0;
        frame = {};
        frame.kind
            = (m_packet->flags & AV_PKT_FLAG_KEY) ? MediaFrame::Kind::KeyFrame : MediaFrame::Kind::Video;
        // Copied, because next releases the packet right after this call.
        frame.payload.assign(
            reinterpret_cast<const char*>(m_packet->data), static_cast<std::size_t>(m_packet->size));
        frame.encodeType = m_encodeType;
        frame.width = m_width;
        frame.height = m_height;
        frame.frameRate = m_frameRate;
        // Packets come in decode order, so their decode stamps give the pace.
        const std::int64_t stamp = m_packet->dts != AV_NOPTS_VALUE ? m_packet->dts : m_packet->pts;
        // At 25 frames a second this is 40000 microseconds.
        const auto fallback = std::chrono::microseconds(1000000 / m_frameRate);
        if (stamp == AV_NOPTS_VALUE) {
            gap = fallback;
            return;
        }
        // In a time base of 1/90000, a step of 3600 between stamps becomes 40000 microseconds.
        const auto time
            = std::chrono::microseconds(av_rescale_q(stamp, m_filter->time_base_out, {1, 1000000}));
        // The first frame, also after a rewind, has no predecessor and gets a gap of 0.
        gap = m_lastTime ? time - *m_lastTime : std::chrono::microseconds(0);
        if (gap < std::chrono::microseconds(0) || gap > kMaxGap)
            gap = fallback;
        // Moves on even when the gap was replaced, so after a jump from 2 s to 10 s only that one
        // gap is substituted and the next is measured from 10 s.
        m_lastTime = time;
    }

    const bool m_loop;
    AVFormatContext* m_input = nullptr;
    AVBSFContext* m_filter = nullptr;
    AVPacket* m_packet = nullptr;
    int m_stream = -1;
    std::uint8_t m_encodeType = 0;
    int m_width = 0;
    int m_height = 0;
    int m_frameRate = kDefaultFrameRate;
    int m_rewindsWithoutFrame = 0;
    std::optional<std::chrono::microseconds> m_lastTime;
};

} // namespace

// Plays the first feed until its next returns false, then the second one for good. A first feed
// that loops keeps the second waiting until it fails.
class ChainFeed : public MediaFeed {
public:
    ChainFeed(std::unique_ptr<MediaFeed> first, std::unique_ptr<MediaFeed> then)
        : m_first(std::move(first))
        , m_then(std::move(then))
    {
    }

    bool next(MediaFrame& frame, std::chrono::microseconds& gap) override
    {
        if (m_first && m_first->next(frame, gap))
            return true;
        // Releases the finished feed and marks it as done; on later calls this does nothing.
        m_first.reset();
        return m_then->next(frame, gap);
    }

private:
    std::unique_ptr<MediaFeed> m_first;
    std::unique_ptr<MediaFeed> m_then;
};

// Returns null with `error` filled when the input cannot be used. Without `loop` the feed ends at
// the end of the file.
std::unique_ptr<MediaFeed> makeFileFeed(const std::string& input, std::string& error, bool loop)
{
    auto feed = std::make_unique<FileFeed>(loop);
    if (!feed->open(input, error))
        return nullptr;
    return feed;
}

std::unique_ptr<MediaFeed> makeChainFeed(std::unique_ptr<MediaFeed> first, std::unique_ptr<MediaFeed> then)
{
    // ChainFeed calls its second feed without a null check, so both are required here. If one is
    // missing, the other is destroyed with the arguments.
    if (!first || !then)
        return nullptr;
    return std::make_unique<ChainFeed>(std::move(first), std::move(then));
}

} // namespace tarn::devsim
