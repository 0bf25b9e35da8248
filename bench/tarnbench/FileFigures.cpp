// Figures of whole files: converting a recording to AVI against ffmpeg, on
// about 1 GiB of the 1080p clip made in a temporary folder and removed after.
// A conversion ends on the disk, ffmpeg's copy in the page cache: the copy
// is also told with a sync of its file after it.
#include "FigureFamilies.h"

#include "BenchClip.h"
#include "Clips.h"
#include "FigureSupport.h"
#include "FileBaselines.h"
#include "StreamFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// file holds `kFileBytes`; then syncs it, as a recording made earlier is on
// the disk: the timed work that reads it shares the disk with nothing.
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
    return file.flush() && ::fsync(file.handle()) == 0;
}

struct Conversion {
    double seconds = 0;     // the call to the whole file under its name
    double syncSeconds = 0; // its last write to its rename: the final sync
};

// From the file's own times: its last write is its modification time and
// its rename, once synced, its change time.
double lastWriteToRename(const QString& path)
{
    struct stat file { };
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return 0;
    const auto at = [](const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9; };
    return std::max(0.0, at(file.st_ctim) - at(file.st_mtim));
}

std::optional<Conversion> libraryConversion(const QString& source, const QString& target)
{
    BenchHost host;
    Library library(host);
    if (!library.start()) {
        failed("convert_ratio: the library did not start");
        return std::nullopt;
    }
    const auto since = Clock::now();
    if (Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, target, 1) != 1) {
        failed("convert_ratio: the conversion was refused");
        return std::nullopt;
    }
    const auto done = host.waitFor(
        [](const Arrival& a) { return a.type == TARN_MSG_WINDOW && a.code == TARN_WINDOW_CONVERSION_DONE; },
        since, kFileLimit);
    // The video is copied, not encoded again: the file is about as large as its source.
    if (!done || QFileInfo(target).size() < QFileInfo(source).size() * kLeastKeptShare) {
        failed("convert_ratio: the conversion did not end well");
        return std::nullopt;
    }
    std::fprintf(stderr, "tarn-bench: convert_ratio: %.0f MiB of recording became %.0f MiB of AVI\n",
        static_cast<double>(QFileInfo(source).size()) / kMiB,
        static_cast<double>(QFileInfo(target).size()) / kMiB);
    return Conversion{seconds(done->at - since) - kPauseAfterConversion, lastWriteToRename(target)};
}

struct ConvertCosts {
    double ratio = 0;       // over ffmpeg's copy, which ends in the page cache
    double syncedRatio = 0; // over that copy followed by a sync of its file
    double syncMs = 0;      // the conversion's final sync
};

std::optional<ConvertCosts> measureConversion()
{
    const auto clip = hdClip();
    QTemporaryDir folder;
    if (!clip || !folder.isValid())
        return std::nullopt;
    const QString recording = folder.filePath("recording.h264");
    if (!writeRepeated(*clip, recording, true)) {
        failed("convert_ratio: the recording could not be written");
        return std::nullopt;
    }
    const auto converting = libraryConversion(recording, folder.filePath("library.avi"));
    QFile::remove(recording);
    QFile::remove(folder.filePath("library.avi"));
    const QString video = folder.filePath("video.h264");
    if (!converting || !writeRepeated(*clip, video, false))
        return std::nullopt;
    const QString copy = folder.filePath("ffmpeg.avi");
    const auto copying = ffmpegCopySeconds(video, copy);
    const auto syncing = copying ? syncSeconds(copy) : std::nullopt;
    if (!syncing) {
        failed("convert_ratio: ffmpeg did not copy the video");
        return std::nullopt;
    }
    std::fprintf(stderr,
        "tarn-bench: convert_ratio: %.2f s converting, of which %.3f s the final sync; %.2f s for ffmpeg, "
        "and %.2f s to sync its file\n",
        converting->seconds, converting->syncSeconds, *copying, *syncing);
    return ConvertCosts{converting->seconds / *copying, converting->seconds / (*copying + *syncing),
        converting->syncSeconds * 1000};
}

// The three figures come from one conversion: it is measured once, on first use.
const std::optional<ConvertCosts>& convertCosts()
{
    static const std::optional<ConvertCosts> costs = measureConversion();
    return costs;
}

} // namespace

std::optional<double> convertRatio() { return figureOf(convertCosts(), &ConvertCosts::ratio); }

std::optional<double> convertSyncedRatio() { return figureOf(convertCosts(), &ConvertCosts::syncedRatio); }

std::optional<double> convertSyncMs() { return figureOf(convertCosts(), &ConvertCosts::syncMs); }

} // namespace tarn::bench
