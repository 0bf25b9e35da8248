/*
 * Encodes one decoded picture as a JPEG or BMP image and writes it to a file. The name's ending
 * picks the encoder, the picture is converted to the pixel format that encoder takes, and the
 * resulting packet is the complete file content. Smart pointers with their own deleters release
 * the FFmpeg objects on every early return.
 */
#include "Snapshot.h"

#include "Picture.h"

#include <WholeFile.h>

#include <algorithm>
#include <cctype>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace talvo {

namespace {

// The FFmpeg free functions take the address of a pointer and null it, so each deleter passes its
// own copy.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    // Compares backwards from the last character. Only the text is lowered, so the suffix must be
    // given in lower case. The cast matters because tolower is undefined for negative char values.
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
        [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// Any other ending, even .png, gets BMP data.
bool isJpegName(const std::string& path)
{
    return endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
}

// The picture converted for the encoder: BGR for BMP, and full-range 4:2:0
// for JPEG, whose readers take the levels of JFIF.
std::unique_ptr<AVFrame, FrameFree> inputFrame(const Picture& picture, AVPixelFormat format)
{
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    // Size and format must be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame->width = picture.width;
    frame->height = picture.height;
    frame->format = format;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // Keeps the size and changes only the format. For JPEG this also stretches the levels: luma 16
    // becomes 0 and 235 becomes 255.
    SwsContext* scaler = sws_getContext(picture.width, picture.height, AV_PIX_FMT_YUV420P, picture.width,
        picture.height, format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr)
        return nullptr;
    const int cw = static_cast<int>(Picture::chromaWidth(picture.width));
    const std::uint8_t* planes[4] = {picture.y(), picture.u(), picture.v(), nullptr};
    // The source rows are read as packed, without padding; the target uses its own linesize, which
    // may be wider than a row.
    const int strides[4] = {picture.width, cw, cw, 0};
    sws_scale(scaler, planes, strides, 0, picture.height, frame->data, frame->linesize);
    sws_freeContext(scaler);
    return frame;
}

bool encode(const Picture& picture, bool jpeg, std::unique_ptr<AVPacket, PacketFree>& packet)
{
    const AVCodec* codec = avcodec_find_encoder(jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_BMP);
    if (codec == nullptr)
        return false;
    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
    if (!context)
        return false;
    const AVPixelFormat format = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_BGR24;
    context->width = picture.width;
    context->height = picture.height;
    context->pix_fmt = format;
    // Video encoders want a time base to open, though a single image has no rate.
    context->time_base = AVRational{1, 25};
    if (jpeg) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        // Fixed quantiser 3 in FFmpeg's lambda units, 118 * 3 = 354; lower values give finer,
        // larger images.
        context->global_quality = FF_QP2LAMBDA * 3;
        context->color_range = AVCOL_RANGE_JPEG;
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return false;
    auto frame = inputFrame(picture, format);
    if (!frame)
        return false;
    // With the QSCALE flag the encoder takes the quality from the frame, so setting it on the
    // context alone is not enough.
    if (jpeg)
        frame->quality = context->global_quality;
    packet.reset(av_packet_alloc());
    // Both encoders code each picture by itself, so one frame in gives one packet out without
    // draining.
    return packet && avcodec_send_frame(context.get(), frame.get()) >= 0
        && avcodec_receive_packet(context.get(), packet.get()) >= 0;
}

} // namespace

bool writeSnapshot(const Picture& picture, const std::string& path)
{
    if (!picture.valid())
        return false;
    std::unique_ptr<AVPacket, PacketFree> packet;
    // The image is complete in memory before the path is touched, so a failed encode leaves an
    // existing file as it was.
    if (!encode(picture, isJpegName(path), packet))
        return false;
    return tarn::wholefile::writeWholeFile(
        path, {reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size)});
}

} // namespace talvo
