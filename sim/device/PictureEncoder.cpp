/*
 * Draws one small gradient, has libavcodec turn it into a JPEG on first use, and hands out the
 * same string from then on.
 */
#include "PictureEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>
#include <mutex>

namespace tarn::devsim {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

std::string encode()
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* picture = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::string jpeg;
    if (context && picture && packet) {
        context->width = kWidth;
        context->height = kHeight;
        context->pix_fmt = AV_PIX_FMT_YUVJ420P;
        context->time_base = {1, 1};
        picture->format = AV_PIX_FMT_YUVJ420P;
        picture->width = kWidth;
        picture->height = kHeight;
        if (avcodec_open2(context, codec, nullptr) >= 0 && av_frame_get_buffer(picture, 0) >= 0) {
            // Rows may be padded, so linesize and not the width steps from one row to the next.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    picture->data[0][y * picture->linesize[0] + x] = static_cast<std::uint8_t>((x + y) % 256);
            // The two chroma planes of 4:2:0 are half as wide and high, and 128 is their neutral
            // value, so the picture is grey.
            for (int plane = 1; plane < 3; ++plane)
                for (int y = 0; y < kHeight / 2; ++y)
                    for (int x = 0; x < kWidth / 2; ++x)
                        picture->data[plane][y * picture->linesize[plane] + x] = 128;
            if (avcodec_send_frame(context, picture) >= 0 && avcodec_receive_packet(context, packet) >= 0)
                jpeg.assign(
                    reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size));
        }
    }
    // These calls accept null pointers, so failed paths also end here, with `jpeg` still empty.
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&context);
    return jpeg;
}

} // namespace

const std::string& storedJpeg()
{
    // An empty result is kept like a good one: the encode is not tried again.
    static std::once_flag once;
    static std::string jpeg;
    std::call_once(once, [] { jpeg = encode(); });
    return jpeg;
}

} // namespace tarn::devsim
