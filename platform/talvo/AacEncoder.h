#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace talvo {

// Encodes 16-bit mono PCM into AAC for MP4 files, which take no G.711.
class AacEncoder {
public:
    using PacketSink = std::function<bool(AVPacket*)>;

    AacEncoder() = default;
    ~AacEncoder();
    AacEncoder(const AacEncoder&) = delete;
    AacEncoder& operator=(const AacEncoder&) = delete;

    bool open(int sampleRate);
    bool describe(AVCodecParameters& parameters) const;
    bool encode(const std::int16_t* samples, std::size_t count, const PacketSink& sink);
    bool finish(const PacketSink& sink);

private:
    bool encodeFrame(const AVFrame* frame, const PacketSink& sink);

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<std::int16_t> m_pending; // samples short of a whole encoder frame
    std::int64_t m_pts = 0;
};

} // namespace talvo
