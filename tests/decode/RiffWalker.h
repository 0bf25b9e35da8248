#pragma once

// A strict reader of the recordings' AVI files, for tests: it walks every
// chunk and list, and reports each thing a strict reader would stumble over,
// where a forgiving player would carry on.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::test {

struct MoviChunk {
    std::string id;
    std::uint32_t offset = 0; // from the "movi" fourcc
    std::uint32_t size = 0;
    QByteArray data;
};

struct RiffReport {
    std::vector<std::string> problems; // empty for a sound file
    std::uint32_t totalFrames = 0;     // avih
    std::uint32_t streams = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t microSecPerFrame = 0;
    std::uint32_t videoLength = 0; // strh of the video
    std::uint32_t videoScale = 0;
    std::uint32_t videoRate = 0;
    std::uint32_t audioLength = 0; // strh of the audio, in samples
    std::uint32_t audioScale = 0;
    std::uint32_t audioRate = 0;
    std::uint32_t samplesPerSec = 0; // strf of the audio
    std::uint32_t avgBytesPerSec = 0;
    std::uint32_t blockAlign = 0;
    std::vector<MoviChunk> chunks;
    bool hasIndex = false;
    std::uint64_t trailingBytes = 0; // after the RIFF chunk
};

// Walks `file`. With `indexExpected` false (a recording cut off by a crash),
// a missing idx1 and bytes after the RIFF chunk are no problems.
RiffReport walkRiff(const QByteArray& file, bool indexExpected = true);

// The problems one per line: empty for a sound file.
std::string problemsOf(const RiffReport& report);

} // namespace tarn::test
