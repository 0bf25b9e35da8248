#pragma once

// The test streams of the live and file figures, made with ffmpeg on first
// use and kept beside this program: a moving test picture in H.264 without
// B-frames (as cameras send), a key frame every two seconds, at 25 pictures
// a second. Each clip exists as MP4, which the simulated device plays, and
// as the same packets in Annex B, which the baselines read.

#include <QString>

#include <optional>

namespace tarn::bench {

inline constexpr int kClipFrameRate = 25;

struct Clip {
    QString mp4;
    QString annexB;
    int width = 0;
    int height = 0;
};

// 1920x1080 at 4 Mbit/s; nothing, with the reason on standard error, when
// ffmpeg could not make it.
std::optional<Clip> hdClip();
// 704x576 at 1.5 Mbit/s.
std::optional<Clip> sdClip();

// Runs a tool with its arguments and waits for it; false, with the reason on
// standard error, when it did not start or end well within `limitMs`.
bool runTool(const QString& program, const QStringList& arguments, int limitMs);

} // namespace tarn::bench
