/*
 * Reads a clip wholly into memory, so that file access stays out of the measured time. readUnits
 * yields the packets and their codec. The units then go either to BareDecoder, which decodes them
 * with libavcodec alone, or to framed, which puts a device header before each one and joins them
 * into one stream.
 */
#include "BenchClip.h"

#include "StreamFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarn::bench {

// An empty result is how callers learn that the file could not be opened; codec is then left as
// the caller set it.
std::vector<Unit> readUnits(const char* path, AVCodecID& codec)
{
    std::vector<Unit> units;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path, nullptr, nullptr) < 0)
        return units;
    avformat_find_stream_info(input, nullptr);
    // An elementary file has a single stream, so the first one gives the codec of all its packets.
    codec = input->streams[0]->codecpar->codec_id;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        units.push_back({std::vector<std::uint8_t>(packet->data, packet->data + packet->size),
            (packet->flags & AV_PKT_FLAG_KEY) != 0});
        // The bytes were copied into the unit above, so the packet can drop its reference before
        // the next read.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return units;
}

BareDecoder::BareDecoder(AVCodecID codec)
{
    const AVCodec* decoder = avcodec_find_decoder(codec);
    m_context = avcodec_alloc_context3(decoder);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_context && m_packet && m_frame) {
        m_context->thread_count = 1;
        m_opened = avcodec_open2(m_context, decoder, nullptr) >= 0;
    }
}

BareDecoder::~BareDecoder()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_context);
}

void BareDecoder::decode(const Unit& unit)
{
    m_packet->data = const_cast<std::uint8_t*>(unit.data.data());
    m_packet->size = static_cast<int>(unit.data.size());
    avcodec_send_packet(m_context, m_packet);
    // One unit may yield no picture or several; the loop ends when the decoder wants more input.
    while (avcodec_receive_frame(m_context, m_frame) >= 0)
        av_frame_unref(m_frame);
}

std::vector<std::uint8_t> framed(const std::vector<Unit>& units, std::uint8_t encodeType, FrameShape shape)
{
    constexpr std::uint32_t kFrameRate = 25;
    constexpr std::uint32_t kFirstSecond = 1700000000;
    std::vector<std::uint8_t> out;
    std::uint8_t header[TSF_LONG_HEADER];
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& u = units[i];
        const auto length = static_cast<std::uint32_t>(u.data.size());
        // With firstFrame 0, units 0 to 24 get second 1700000000 and unit 25 gets 1700000001; with
        // firstFrame 50, unit 0 already gets 1700000002.
        const auto second = kFirstSecond + static_cast<std::uint32_t>((shape.firstFrame + i) / kFrameRate);
        // Only key frames carry size, rate and time. The two headers differ in length, so just the
        // n bytes written are copied out.
        const std::uint32_t n = u.key ? tsf_write_key_frame_header(
                                    header, encodeType, shape.width, shape.height, kFrameRate, second, length)
                                      : tsf_write_video_header(header, encodeType, length);
        out.insert(out.end(), header, header + n);
        out.insert(out.end(), u.data.begin(), u.data.end());
    }
    return out;
}

} // namespace tarn::bench
