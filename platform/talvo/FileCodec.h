#pragma once

#include <string>

namespace talvo {

// The video codec of a recorded file, whatever its container: the framed
// stream and AVI by the first key frame the player reads, any other container
// (the MP4 conversions) by its video stream. 1 for H.265, 0 for another codec
// or no video, -1 when the file cannot be opened.
int fileCodec(const std::string& path);

} // namespace talvo
