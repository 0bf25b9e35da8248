#pragma once

// Clips for the benches: the access units of an elementary H.264 or H.265
// file, and the framed device stream made of them (1280x720, 25 per second).

#include <cstdint> // before the libav header, which needs UINT64_C in C++
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace tarn::bench {

struct Unit {
    std::vector<std::uint8_t> data;
    bool key = false;
};

std::vector<Unit> readUnits(const char* path, AVCodecID& codec);
std::vector<std::uint8_t> framed(const std::vector<Unit>& units, std::uint8_t encodeType);

} // namespace tarn::bench
