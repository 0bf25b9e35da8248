#pragma once

// Rewrites a recorded stream file (any file the stream player opens) as AVI
// or MP4 without re-encoding the video. Blocks until the target is complete;
// a failed conversion leaves no target.

namespace tarn::decode {

enum class ConvertFormat { Avi, Mp4 };

// `progress` (may be null) hears (frames done, frames in all, user) on the caller's thread.
bool convertRecording(const char* source, const char* target, ConvertFormat format,
    void (*progress)(unsigned long, unsigned long, void*), void* user);

} // namespace tarn::decode
