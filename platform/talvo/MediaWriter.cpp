/*
 * Packs ready-encoded pictures and 8 kHz sound into an MP4 file. open() reads the picture size
 * from the first key frame, then sets up the muxer, its streams and the header; writeVideo() and
 * writeAudio() feed the streams through writePacket(), and finish() adds the trailer. The first
 * write error sets m_failed, which stays set and turns later packets away. Nothing here locks, so
 * calls must not overlap, and pictures and sound may go in only between a successful open() and
 * finish().
 */
#include "MediaWriter.h"

#include "AacEncoder.h"
#include "FileRemoval.h"
#include "StreamFormat.h"
#include "Talvo.h"
#include "VideoDecoder.h"

#include <cmath>
#include <ctime>

extern "C" {
#include <libavformat/avformat.h>
}

namespace talvo {

namespace {

constexpr int kAudioRate = 8000;
constexpr int kMillisecondsPerSecond = 1000;
constexpr AVRational kVideoTimeBase{1, kMillisecondsPerSecond};
constexpr AVRational kAudioTimeBase{1, kAudioRate};

// Whole seconds in UTC: 1500 ms gives 1970-01-01T00:00:01Z.
std::string isoDate(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / kMillisecondsPerSecond);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

} // namespace

MediaWriter::MediaWriter(const WriterOptions& options)
    : m_options(options)
    , m_packet(av_packet_alloc())
{
}

MediaWriter::~MediaWriter()
{
    close();
    av_packet_free(&m_packet);
}

// `options` is a copy, so the probed size reaches the writer without touching the caller's. On
// failure the file is closed before it is removed, and only then is `error` set.
std::unique_ptr<MediaWriter> MediaWriter::open(const std::string& path, WriterOptions options,
    const std::uint8_t* keyFrame, std::size_t keyLength, int& error)
{
    probePictureSize(options.encodeType, keyFrame, keyLength, options.width, options.height);
    std::unique_ptr<MediaWriter> writer(new MediaWriter(options));
    if (!writer->start(path)) {
        writer->close();
        removeWrittenFile(path);
        error = TALVO_ERR_OPEN_FILE;
        return nullptr;
    }
    return writer;
}

bool MediaWriter::start(const std::string& path)
{
    if (m_packet == nullptr || avformat_alloc_output_context2(&m_format, nullptr, "mp4", path.c_str()) < 0)
        return false;
    m_video = avformat_new_stream(m_format, nullptr);
    if (m_video == nullptr)
        return false;
    AVCodecParameters* v = m_video->codecpar;
    v->codec_type = AVMEDIA_TYPE_VIDEO;
    v->codec_id = m_options.encodeType == TSF_ENCODE_H265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    v->width = m_options.width;
    v->height = m_options.height;
    const int rate = m_options.frameRate > 0 ? m_options.frameRate : 25;
    m_video->time_base = kVideoTimeBase; // each picture keeps its own time
    m_video->avg_frame_rate = AVRational{rate, 1};
    if (m_options.audio) {
        m_audio = avformat_new_stream(m_format, nullptr);
        if (m_audio == nullptr)
            return false;
        m_aac = std::make_unique<AacEncoder>();
        if (!m_aac->open(kAudioRate) || !m_aac->describe(*m_audio->codecpar))
            return false;
        m_audio->time_base = kAudioTimeBase;
    }
    // Must come before the header is written. av_dict_set copies the string, so the temporary may
    // go.
    av_dict_set(&m_format->metadata, "creation_time", isoDate(m_options.startMs).c_str(), 0);
    if (avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(m_format, nullptr) < 0)
        return false;
    return flush();
}

bool MediaWriter::writePacket(AVPacket* packet, AVStream* stream, AVRational timeBase)
{
    if (m_failed)
        return false;
    av_packet_rescale_ts(packet, timeBase, stream->time_base);
    packet->stream_index = stream->index;
    // The muxer may hold packets back to order the streams by time, so an error seen here can
    // belong to an earlier packet.
    if (av_interleaved_write_frame(m_format, packet) < 0 || m_format->pb->error < 0)
        m_failed = true;
    return !m_failed;
}

bool MediaWriter::writeVideo(
    const std::uint8_t* data, std::size_t length, bool keyFrame, std::int64_t stampMs)
{
    const std::int64_t elapsed = std::max<std::int64_t>(0, stampMs - m_options.startMs);
    // Writing the header may have replaced the stream's time base, so the present one is read. At
    // 1/1000 with startMs 5000, the stamps 5040, 5040 and 4990 give 40, 41 and 42.
    std::int64_t pts = av_rescale_q(elapsed, AVRational{1, kMillisecondsPerSecond}, m_video->time_base);
    pts = std::max(pts, m_lastVideoPts + 1); // the muxer needs increasing times
    m_lastVideoPts = pts;
    av_packet_unref(m_packet);
    // The packet only borrows the caller's bytes; as it holds no buffer reference, libavformat
    // copies them if it has to queue them. The pointer is cleared below so that it does not
    // outlive the call.
    m_packet->data = const_cast<std::uint8_t*>(data);
    m_packet->size = static_cast<int>(length);
    m_packet->pts = pts;
    m_packet->dts = pts;
    m_packet->duration = 0;
    m_packet->flags = keyFrame ? AV_PKT_FLAG_KEY : 0;
    const bool ok = writePacket(m_packet, m_video, m_video->time_base);
    m_packet->data = nullptr;
    m_packet->size = 0;
    return ok;
}

bool MediaWriter::writeAudio(const std::int16_t* samples, std::size_t count)
{
    // Sound for a file without an audio stream is dropped and counts as success.
    if (m_audio == nullptr || count == 0)
        return true;
    return m_aac->encode(
        samples, count, [this](AVPacket* packet) { return writePacket(packet, m_audio, kAudioTimeBase); });
}

std::uint64_t MediaWriter::fileBytes() const
{
    if (m_format == nullptr || m_format->pb == nullptr)
        return 0;
    const std::int64_t at = avio_tell(m_format->pb);
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

bool MediaWriter::flush()
{
    if (m_format == nullptr || m_format->pb == nullptr)
        return false;
    // A null packet drains the interleaving queue, so that avio_flush can then pass everything on
    // to the file.
    av_interleaved_write_frame(m_format, nullptr);
    avio_flush(m_format->pb);
    if (m_format->pb->error < 0)
        m_failed = true;
    return !m_failed;
}

bool MediaWriter::finish()
{
    if (m_finished)
        return !m_failed;
    m_finished = true;
    if (m_format != nullptr && m_format->pb != nullptr && !m_failed) {
        // Samples still inside the encoder have to be written before the trailer ends the file.
        if (m_aac)
            m_aac->finish([this](AVPacket* packet) { return writePacket(packet, m_audio, kAudioTimeBase); });
        if (av_write_trailer(m_format) < 0 || m_format->pb->error < 0)
            m_failed = true;
    }
    // Closing can fail as well, so the result is read after it.
    close();
    return !m_failed;
}

// Writes no trailer: a writer destroyed before finish() leaves a file without its index. The
// streams are freed with the context, so m_video and m_audio must not be used afterwards. A second
// call does nothing.
void MediaWriter::close()
{
    if (m_format == nullptr)
        return;
    if (m_format->pb != nullptr) {
        if (avio_closep(&m_format->pb) < 0)
            m_failed = true;
    }
    avformat_free_context(m_format);
    m_format = nullptr;
}

} // namespace talvo
