#include "BenchClip.h"

#include "StreamFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarn::bench {

std::vector<Unit> readUnits(const char* path, AVCodecID& codec)
{
    std::vector<Unit> units;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path, nullptr, nullptr) < 0)
        return units;
    avformat_find_stream_info(input, nullptr);
    codec = input->streams[0]->codecpar->codec_id;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        units.push_back({std::vector<std::uint8_t>(packet->data, packet->data + packet->size),
            (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return units;
}

std::vector<std::uint8_t> framed(const std::vector<Unit>& units, std::uint8_t encodeType)
{
    std::vector<std::uint8_t> out;
    std::uint8_t header[TSF_LONG_HEADER];
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& u = units[i];
        const auto length = static_cast<std::uint32_t>(u.data.size());
        const std::uint32_t n = u.key ? tsf_write_key_frame_header(header, encodeType, 1280, 720, 25,
                                    1700000000 + static_cast<std::uint32_t>(i / 25), length)
                                      : tsf_write_video_header(header, encodeType, length);
        out.insert(out.end(), header, header + n);
        out.insert(out.end(), u.data.begin(), u.data.end());
    }
    return out;
}

} // namespace tarn::bench
