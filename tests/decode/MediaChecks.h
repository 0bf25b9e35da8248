#pragma once

// What tools we did not write make of a recorded file: ffprobe's codecs,
// ffmpeg's complaints and decoded pictures and sound, and the strict RIFF
// walker's problems as one text.

#include "ClipMaker.h"
#include "RiffWalker.h"

#include <QString>

#include <string>
#include <vector>

namespace tarn::test {

// The codec names of the file's streams, one a line.
QString codecsOf(const QString& file);
// What ffmpeg says decoding the whole file; empty for a clean file.
QByteArray ffmpegComplaints(const QString& file);
// The pictures ffmpeg decodes, planar YUV 4:2:0 of the clip's size.
std::vector<Bytes> decodedPictures(const QString& file, const ClipSpec& spec);
// The sound ffmpeg decodes, 16-bit little-endian.
QByteArray decodedSound(const QString& file);
// ffmpeg decodes the file's pictures without a complaint; how many.
std::size_t cleanPictureCount(const QString& file);

} // namespace tarn::test
