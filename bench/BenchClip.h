#pragma once

// Clips for the benches: the access units of an elementary H.264 or H.265
// file, and the framed device stream made of them at 25 pictures a second.

#include <cstdint> // before the libav header, which needs UINT64_C in C++
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace tarn::bench {

struct Unit {
    std::vector<std::uint8_t> data;
    bool key = false;
};

std::vector<Unit> readUnits(const char* path, AVCodecID& codec);

// libavcodec alone, with one decoding thread as the player runs it; each
// picture is decoded and dropped.
class BareDecoder {
public:
    explicit BareDecoder(AVCodecID codec);
    ~BareDecoder();
    BareDecoder(const BareDecoder&) = delete;
    BareDecoder& operator=(const BareDecoder&) = delete;

    bool opened() const { return m_opened; }
    void decode(const Unit& unit);

private:
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_opened = false;
};
struct FrameShape {
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    std::size_t firstFrame = 0; // where the key frames' clock starts, in pictures
};

std::vector<std::uint8_t> framed(
    const std::vector<Unit>& units, std::uint8_t encodeType, FrameShape shape = {});

} // namespace tarn::bench
