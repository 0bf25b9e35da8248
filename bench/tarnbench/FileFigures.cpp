// Figures of whole files: converting a recording to AVI against ffmpeg, on
// about 1 GiB of the 1080p clip made in a temporary folder and removed after.
#include "FigureFamilies.h"

#include "BenchClip.h"
#include "Clips.h"
#include "FigureSupport.h"
#include "FileBaselines.h"
#include "StreamFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kFileBytes = qint64(1) << 30;
constexpr auto kFileLimit = std::chrono::minutes(20);
// Conversions run two seconds apart, and the end of one is told after that pause.
constexpr double kPauseAfterConversion = 2.0;
constexpr double kLeastKeptShare = 0.9;
constexpr double kMiB = 1 << 20;

// Writes the clip again and again, framed or as plain Annex B, until the
// file holds `kFileBytes`.
bool writeRepeated(const Clip& clip, const QString& path, bool asFramed)
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    const auto units = readUnits(clip.annexB.toLocal8Bit().constData(), codec);
    QFile file(path);
    if (units.empty() || !file.open(QIODevice::WriteOnly))
        return false;
    const FrameShape shape{
        static_cast<std::uint32_t>(clip.width), static_cast<std::uint32_t>(clip.height), 0};
    for (std::size_t round = 0; file.size() < kFileBytes; ++round) {
        if (asFramed) {
            const auto bytes
                = framed(units, TSF_ENCODE_H264, {shape.width, shape.height, round * units.size()});
            if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                < 0)
                return false;
            continue;
        }
        for (const Unit& unit : units) {
            if (file.write(
                    reinterpret_cast<const char*>(unit.data.data()), static_cast<qint64>(unit.data.size()))
                < 0)
                return false;
        }
    }
    return true;
}

std::optional<double> libraryConversionSeconds(const QString& source, const QString& target)
{
    BenchHost host;
    Library library(host);
    if (!library.start())
        return failed("convert_ratio: the library did not start");
    const auto since = Clock::now();
    if (Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, target, 1) != 1)
        return failed("convert_ratio: the conversion was refused");
    const auto done = host.waitFor(
        [](const Arrival& a) { return a.type == TARN_MSG_WINDOW && a.code == TARN_WINDOW_CONVERSION_DONE; },
        since, kFileLimit);
    // The video is copied, not encoded again: the file is about as large as its source.
    if (!done || QFileInfo(target).size() < QFileInfo(source).size() * kLeastKeptShare)
        return failed("convert_ratio: the conversion did not end well");
    std::fprintf(stderr, "tarn-bench: convert_ratio: %.0f MiB of recording became %.0f MiB of AVI\n",
        static_cast<double>(QFileInfo(source).size()) / kMiB,
        static_cast<double>(QFileInfo(target).size()) / kMiB);
    return seconds(done->at - since) - kPauseAfterConversion;
}

} // namespace

std::optional<double> convertRatio()
{
    const auto clip = hdClip();
    QTemporaryDir folder;
    if (!clip || !folder.isValid())
        return std::nullopt;
    const QString recording = folder.filePath("recording.h264");
    if (!writeRepeated(*clip, recording, true))
        return failed("convert_ratio: the recording could not be written");
    const auto converting = libraryConversionSeconds(recording, folder.filePath("library.avi"));
    QFile::remove(recording);
    QFile::remove(folder.filePath("library.avi"));
    const QString video = folder.filePath("video.h264");
    if (!converting || !writeRepeated(*clip, video, false))
        return std::nullopt;
    const auto copying = ffmpegCopySeconds(video, folder.filePath("ffmpeg.avi"));
    if (!copying)
        return failed("convert_ratio: ffmpeg did not copy the video");
    std::fprintf(
        stderr, "tarn-bench: convert_ratio: %.1f s converting, %.1f s for ffmpeg\n", *converting, *copying);
    return *converting / *copying;
}

} // namespace tarn::bench
