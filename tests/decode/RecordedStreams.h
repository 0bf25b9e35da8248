#pragma once

// The framed stream cut into its frames, as a device link delivers packets,
// and the video of a recorded framed file as the Annex B that ffmpeg reads.

#include "ClipMaker.h"

#include <QString>

#include <vector>

namespace tarn::test {

// The frames of a framed stream in order, each whole with its header.
std::vector<Bytes> framesOf(const Bytes& stream);
// Writes the video payloads of the framed file `file` to `annexB`, from its
// first key frame on, as a reader of such a file starts; false
// when the file cannot be read or holds no video.
bool extractVideo(const QString& file, const QString& annexB);

} // namespace tarn::test
