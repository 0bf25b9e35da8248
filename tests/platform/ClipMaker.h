#pragma once

// Test clips: made with the ffmpeg tool at test time, turned into the framed
// stream by our own writer, with the pictures ffmpeg decodes from the same
// elementary stream as the reference.

#include "StreamBuilder.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tarn::test {

struct ClipSpec {
    std::uint8_t encodeType = TSF_ENCODE_H264;
    int width = 320;
    int height = 240;
    int frameRate = 25;
    int frames = 50;
    int keyInterval = 10;
    bool audio = false;
    std::uint32_t startTime = 1700000000; // seconds since 1970 of the first picture
};

struct Clip {
    ClipSpec spec;
    Bytes stream;                            // the framed stream, video and audio interleaved
    std::vector<Bytes> reference;            // ffmpeg's pictures, planar YUV 4:2:0, in order
    std::vector<bool> keyFrames;             // per video frame
    std::vector<std::size_t> videoFrameEnds; // offset in `stream` after each video frame
    QString elementaryPath;                  // the Annex B file ffmpeg made
    QString audioPath;                       // the G.711 A-law file, when spec.audio
};

// Makes the clip in `folder`; fails the current test when ffmpeg fails.
Clip makeClip(const ClipSpec& spec, const QString& folder);

// Writes bytes to a file, replacing it; false when that fails.
bool writeFile(const QString& path, const char* data, std::size_t length);
inline bool writeFile(const QString& path, const Bytes& bytes)
{
    return writeFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Runs a program and waits for it; returns its exit code (-1 when it did not
// run). Its output is returned in `output` when given.
int runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

} // namespace tarn::test
