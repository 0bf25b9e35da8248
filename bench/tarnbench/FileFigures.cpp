// Figures of whole files: converting a recording to AVI against ffmpeg, and
// downloading a device's recording against a plain loop-back copy. Each
// handles about 1 GiB of the 1080p clip, made in a temporary folder and
// removed after.
#include "FigureFamilies.h"

#include "BenchClip.h"
#include "Clips.h"
#include "FigureSupport.h"
#include "FileBaselines.h"
#include "StreamFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kFileBytes = qint64(1) << 30;
constexpr auto kFileLimit = std::chrono::minutes(20);
// Conversions run two seconds apart, and the end of one is told after that pause.
constexpr double kPauseAfterConversion = 2.0;
// At 4 Mbit/s the clip fills about 1 GiB in this time.
constexpr int kRecordingSeconds = 2400;
constexpr int kQueryId = 1;
constexpr long kQueryAhead = 60;
constexpr unsigned long kPermilleWhole = 1000;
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

// The first file of the camera's record search.
std::optional<tagTarn_RecordInfo> firstDeviceFile(OnlineCamera& camera)
{
    const auto since = Clock::now();
    Tarn_Client_QueryDeviceRecord(
        camera.id, 0, 0, static_cast<long>(std::time(nullptr)) + kQueryAhead, 0, kQueryId, 0);
    const auto found = camera.host.waitFor(
        [](const Arrival& a) { return a.type == TARN_MSG_DEVICE && a.code == TARN_DEVICE_RECORD_FOUND; },
        since, 60s);
    if (!found || !found->record)
        return std::nullopt;
    return found->record;
}

// From the first bytes to the complete file: the simulated device first
// renders the whole recording in memory, which is its own work.
std::optional<double> downloadSeconds(OnlineCamera& camera, const tagTarn_RecordInfo& file)
{
    const auto since = Clock::now();
    if (Tarn_Client_StartDownloadRecordFile(&file, nullptr, nullptr) != 1)
        return failed("download_ratio: the download was refused");
    const auto progress = [](const Arrival& a) {
        return a.type == TARN_MSG_WINDOW && a.code == TARN_WINDOW_DOWNLOAD_FILE_PROGRESS;
    };
    const auto first = camera.host.waitFor(progress, since, kFileLimit);
    const auto complete = camera.host.waitFor(
        [&](const Arrival& a) { return progress(a) && a.n == kPermilleWhole; }, since, kFileLimit);
    if (!first || !complete)
        return failed("download_ratio: the download did not complete");
    // The last bytes come before the file is synced and named.
    const auto last = camera.host.waitFor(
        [&](const Arrival& a) { return progress(a) && a.n + 1 >= kPermilleWhole; }, since, 0s);
    std::fprintf(stderr,
        "tarn-bench: download_ratio: the device took %.1f s before the first bytes; the last came %.1f s "
        "later\n",
        seconds(first->at - since), last ? seconds(last->at - first->at) : 0.0);
    return seconds(complete->at - first->at);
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

std::optional<double> downloadRatio()
{
    const auto clip = hdClip();
    QTemporaryDir folder;
    if (!clip || !folder.isValid())
        return std::nullopt;
    OnlineCamera camera;
    if (!camera.start("download_ratio",
            {"--source", clip->mp4, "--recordings", "1", "--recording-seconds",
                QString::number(kRecordingSeconds)}))
        return std::nullopt;
    const QString downloads = folder.filePath("downloads");
    QDir().mkpath(downloads);
    Tarn_Client_SetDownloadPath(downloads.toLocal8Bit().constData());
    const auto file = firstDeviceFile(camera);
    if (!file)
        return failed("download_ratio: the device's file was not found");
    const auto downloading = downloadSeconds(camera, *file);
    const QStringList saved = QDir(downloads).entryList(QDir::Files);
    if (!downloading || saved.size() != 1)
        return failed("download_ratio: no downloaded file");
    const QString path = downloads + "/" + saved.front();
    // A download is on the disk before it takes its name, so the copy it is
    // held against is too; the copy left in the page cache is told beside it.
    const auto copying = loopbackCopySeconds(path, folder.filePath("copy"), true);
    QFile::remove(folder.filePath("copy"));
    const auto cached = loopbackCopySeconds(path, folder.filePath("copy"), false);
    if (!copying || !cached)
        return failed("download_ratio: the loop-back copy failed");
    std::fprintf(stderr,
        "tarn-bench: download_ratio: %.1f MiB, %.1f s downloading, %.1f s copying to the disk, %.1f s to the "
        "page cache\n",
        static_cast<double>(QFileInfo(path).size()) / kMiB, *downloading, *copying, *cached);
    return *downloading / *copying;
}

} // namespace tarn::bench
