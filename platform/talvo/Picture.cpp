/*
 * Turns a decoded frame into the tightly packed 4:2:0 layout of Picture. Frames already in 4:2:0
 * are copied plane by plane, others go through a scaler that is kept between calls.
 */
#include "Picture.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace talvo {

namespace {

void copyPlane(
    std::uint8_t* dst, std::size_t dstWidth, const std::uint8_t* src, int srcStride, std::size_t rows)
{
    // Decoders often pad their rows; without padding the whole plane is one block.
    if (static_cast<std::size_t>(srcStride) == dstWidth) {
        std::memcpy(dst, src, dstWidth * rows);
        return;
    }
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(dst + row * dstWidth, src + row * static_cast<std::ptrdiff_t>(srcStride), dstWidth);
}

// Both formats share one memory layout; they differ in sample range, which a plain copy leaves as
// it is.
bool isPlanar420(int format) { return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P; }

} // namespace

PictureCopier::~PictureCopier() { sws_freeContext(m_scaler); }

bool PictureCopier::copy(const AVFrame& frame, Picture& out)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    out.width = frame.width;
    out.height = frame.height;
    // Must come before y(), u() and v() are taken, as resizing may move the buffer. A 5x3 picture
    // needs 15 + 2 * 6 = 27 bytes, with V starting at 21.
    if (out.bytes.size() != out.size())
        out.bytes.resize(out.size());
    const std::size_t cw = Picture::chromaWidth(out.width);
    const std::size_t ch = Picture::chromaHeight(out.height);
    if (isPlanar420(frame.format)) {
        copyPlane(out.y(), static_cast<std::size_t>(out.width), frame.data[0], frame.linesize[0],
            static_cast<std::size_t>(out.height));
        copyPlane(out.u(), cw, frame.data[1], frame.linesize[1], ch);
        copyPlane(out.v(), cw, frame.data[2], frame.linesize[2], ch);
        return true;
    }
    // Returns the same context while size and format stay the same, otherwise frees it and makes a
    // new one, so the result must replace m_scaler.
    m_scaler
        = sws_getCachedContext(m_scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
            out.width, out.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m_scaler == nullptr)
        return false;
    std::uint8_t* planes[4] = {out.y(), out.u(), out.v(), nullptr};
    const int strides[4] = {out.width, static_cast<int>(cw), static_cast<int>(cw), 0};
    return sws_scale(m_scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) == out.height;
}

} // namespace talvo
