/*
 * Assembles stream frames in memory, each a header written by the tsf_write functions followed by
 * its payload. Key frames and pictures take the long header, which also carries a time; other
 * video, audio and side data take the short one. Frames built this way can be joined with
 * appendBytes into a whole stream.
 */
#pragma once

// Builds framed streams for the tests of the parser and the player.

#include "StreamFormat.h"

#include <cstdint>
#include <vector>

namespace tarn::test {

using Bytes = std::vector<std::uint8_t>;

struct VideoShape {
    std::uint8_t encodeType = TSF_ENCODE_H264;
    std::uint32_t width = 320;
    std::uint32_t height = 240;
    std::uint32_t frameRate = 25;
};

inline void appendBytes(Bytes& out, const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); }

inline Bytes keyFrame(const VideoShape& shape, std::uint32_t timeSec, const Bytes& annexB)
{
    // The buffer starts out exactly as large as the header, which is filled in place; the payload
    // is appended afterwards, as growing the vector may move its data.
    Bytes out(TSF_LONG_HEADER);
    tsf_write_key_frame_header(out.data(), shape.encodeType, shape.width, shape.height, shape.frameRate,
        timeSec, static_cast<std::uint32_t>(annexB.size()));
    appendBytes(out, annexB.data(), annexB.size());
    return out;
}

inline Bytes videoFrame(std::uint8_t encodeType, const Bytes& annexB)
{
    Bytes out(TSF_SHORT_HEADER);
    tsf_write_video_header(out.data(), encodeType, static_cast<std::uint32_t>(annexB.size()));
    appendBytes(out, annexB.data(), annexB.size());
    return out;
}

inline Bytes audioFrame(const Bytes& g711a)
{
    Bytes out(TSF_SHORT_HEADER);
    tsf_write_audio_header(
        out.data(), TSF_KIND_AUDIO, TSF_AUDIO_G711A, TSF_RATE_8000, static_cast<std::uint32_t>(g711a.size()));
    appendBytes(out, g711a.data(), g711a.size());
    return out;
}

inline Bytes sideData(std::uint8_t type, const Bytes& content)
{
    Bytes out(TSF_SHORT_HEADER);
    tsf_write_side_data_header(out.data(), type, static_cast<std::uint32_t>(content.size()));
    appendBytes(out, content.data(), content.size());
    return out;
}

inline Bytes picture(std::uint32_t timeSec, const Bytes& jpeg)
{
    Bytes out(TSF_LONG_HEADER);
    tsf_write_picture_header(out.data(), timeSec, static_cast<std::uint32_t>(jpeg.size()));
    appendBytes(out, jpeg.data(), jpeg.size());
    return out;
}

// A fake NAL unit of `size` bytes after its start code, free of 00 00 0x.
inline Bytes fakeNal(std::size_t size, std::uint8_t seed)
{
    Bytes out{0, 0, 0, 1};
    // The values stay within 1 to 250, so no zero byte can form a start code inside the unit. Seed
    // 5 gives 6, 13, 20 and so on.
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(1 + (seed + i * 7) % 250));
    return out;
}

} // namespace tarn::test
