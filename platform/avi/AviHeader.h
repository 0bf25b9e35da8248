#pragma once

#include "AviRecords.h"

#include <array>
#include <cstdint>

namespace tarn::avi {

enum class VideoCodec { H264, H265 };

// What the header says about the streams.
struct StreamCounts {
    VideoCodec codec = VideoCodec::H264;
    std::uint32_t frameRate = 0; // of the last key frame, 1 to 31
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t videoFrames = 0;
    bool hasAudio = false;
    std::uint32_t sampleRate = 0;   // of the last audio frame
    std::uint32_t audioSamples = 0; // 16-bit samples written
};

using HeaderImage = std::array<std::uint8_t, kHeaderBytes>;

// The 2,048-byte header: the stream lists, a JUNK chunk that fills the room,
// and the movi list's header, whose data ends at `moviEnd` (the end of the
// last chunk). `riffSize` is the RIFF chunk's size field.
HeaderImage headerImage(const StreamCounts& counts, std::uint32_t riffSize, std::uint32_t moviEnd);

} // namespace tarn::avi
