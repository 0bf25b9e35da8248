/*
 * Serialises one media frame by writing the header that fits its kind and appending the payload
 * unchanged. Only key frames carry size, frame rate and date, so `keySecond` has no effect on the
 * other kinds.
 */
#include "FrameBytes.h"

#include "StreamFormat.h"

namespace tarn::devsim {

std::string frameBytes(const MediaFrame& frame, std::uint32_t keySecond)
{
    std::uint8_t header[TSF_LONG_HEADER];
    const auto length = static_cast<std::uint32_t>(frame.payload.size());
    std::uint32_t headerLength = 0;
    switch (frame.kind) {
    case MediaFrame::Kind::KeyFrame:
        headerLength = tsf_write_key_frame_header(header, frame.encodeType,
            static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height),
            static_cast<std::uint32_t>(frame.frameRate), keySecond, length);
        break;
    case MediaFrame::Kind::Video:
        headerLength = tsf_write_video_header(header, frame.encodeType, length);
        break;
    case MediaFrame::Kind::Audio:
        // Audio is labelled as G.711 A-law at 8000 Hz whatever the frame's other fields say.
        headerLength = tsf_write_audio_header(header, TSF_KIND_AUDIO, TSF_AUDIO_G711A, TSF_RATE_8000, length);
        break;
    }
    // Still 0 when no case matched or the header could not be written.
    if (headerLength == 0)
        return {};
    std::string bytes(reinterpret_cast<const char*>(header), headerLength);
    bytes += frame.payload;
    return bytes;
}

} // namespace tarn::devsim
