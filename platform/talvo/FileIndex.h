#pragma once

#include "StreamFormat.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace talvo {

// Where one frame's payload lies in a file, and what its header says.
struct IndexEntry {
    std::uint64_t offset = 0; // of the payload
    TsfHeader header{};       // payloadLength: bytes at offset
    std::int64_t stampMs = 0;
    std::uint32_t frameRate = 0;
    bool pcm16 = false; // audio that is 16-bit PCM already (AVI), not of the stream's codecs
};

// The frames of a file in file order. A file cut off in mid-frame ends with
// the last whole frame.
struct FileIndex {
    std::vector<IndexEntry> entries;
    std::vector<std::size_t> video; // entries[video[i]] is video frame i
};

// Builds the index of a framed-stream file. False when it holds no video.
bool indexStreamFile(std::FILE* file, FileIndex& index);
// Builds the index of an AVI file: the device recordings (also those whose
// header was never written) and standard AVI with H.264 or H.265 video.
bool indexAviFile(std::FILE* file, FileIndex& index);

} // namespace talvo
