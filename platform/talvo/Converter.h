#pragma once

#include "Talvo.h"

#include <string>

namespace talvo {

enum class Container { Avi, Mp4 };

// Rewrites a recorded file (any the player opens) as AVI or MP4: the video as
// it is, the sound as 16-bit PCM (AVI) or AAC (MP4). A framed stream becomes
// AVI in one pass over the file, read once; AVI sources and MP4 targets go
// through the file's index. Reports progress in bytes of the source (see
// TALVO_ConvertFile). On failure returns false with `error` set, and no
// target is left.
bool convertFile(const std::string& source, const std::string& target, Container container,
    TALVO_ProgressCallback progress, void* user, int& error);

} // namespace talvo
