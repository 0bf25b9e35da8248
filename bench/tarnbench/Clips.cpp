/*
 * Makes the test clips with ffmpeg and reuses them on later runs. hdClip and sdClip each hand a
 * specification to makeClip, which returns at once when both files exist, and otherwise encodes
 * the MP4 and then copies its packets into an Annex B file through runTool.
 */
#include "Clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace tarn::bench {
namespace {

constexpr int kFrameRate = kClipFrameRate;
constexpr int kSeconds = 20;
// Counted in pictures: 2 * 25 = 50, a key frame every two seconds.
constexpr int kKeyEvery = 2 * kFrameRate;
constexpr int kEncodeLimitMs = 10 * 60 * 1000;

struct ClipSpec {
    const char* name;
    int width;
    int height;
    // In ffmpeg's notation; it serves as target rate, peak rate and buffer size alike, which keeps
    // the stream close to a constant rate.
    const char* bitRate;
};

std::optional<Clip> makeClip(const ClipSpec& spec)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/bench-clips";
    QDir().mkpath(folder);
    Clip clip{folder + "/" + spec.name + ".mp4", folder + "/" + spec.name + ".h264", spec.width, spec.height};
    // Both files are needed, as one is played by the device and the other read by the baselines.
    if (QFile::exists(clip.mp4) && QFile::exists(clip.annexB))
        return clip;
    std::fprintf(stderr, "tarn-bench: making the clip %s with ffmpeg\n", spec.name);
    // Each is written under a passing name first: a half-made clip is never taken for a whole one.
    const QString mp4 = clip.mp4 + ".part.mp4";
    const QString annexB = clip.annexB + ".part.h264";
    const QString source
        = QStringLiteral("testsrc2=size=%1x%2:rate=%3").arg(spec.width).arg(spec.height).arg(kFrameRate);
    // The order matters: the second run reads the first one's output, and the final names are
    // given only after both runs ended well. The first run names no format, so ffmpeg takes it
    // from the .mp4 ending of the passing name.
    const bool made = runTool("ffmpeg",
                          {"-y", "-v", "error", "-f", "lavfi", "-i", source, "-t", QString::number(kSeconds),
                              "-c:v", "libx264", "-preset", "veryfast", "-b:v", spec.bitRate, "-maxrate",
                              spec.bitRate, "-bufsize", spec.bitRate, "-bf", "0", "-g",
                              QString::number(kKeyEvery), "-pix_fmt", "yuv420p", mp4},
                          kEncodeLimitMs)
        && runTool("ffmpeg",
            {"-y", "-v", "error", "-i", mp4, "-c", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264",
                annexB},
            kEncodeLimitMs)
        && QFile::rename(mp4, clip.mp4) && QFile::rename(annexB, clip.annexB);
    if (!made) {
        std::fprintf(stderr, "tarn-bench: the clip %s could not be made\n", spec.name);
        QFile::remove(mp4);
        QFile::remove(annexB);
        return std::nullopt;
    }
    return clip;
}

} // namespace

bool runTool(const QString& program, const QStringList& arguments, int limitMs)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(program, arguments);
    // A crash is ruled out before the exit code is looked at, since the code means something only
    // after a normal exit.
    if (!tool.waitForStarted() || !tool.waitForFinished(limitMs) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        std::fprintf(stderr, "tarn-bench: %s did not end well\n", qPrintable(program));
        // After a timeout the tool is still running; it is killed and waited for before the
        // QProcess is destroyed.
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return true;
}

std::optional<Clip> hdClip() { return makeClip({"hd-1080p25-4M", 1920, 1080, "4M"}); }

std::optional<Clip> sdClip() { return makeClip({"sd-576p25", 704, 576, "1500k"}); }

} // namespace tarn::bench
