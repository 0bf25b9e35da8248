// Figures of downloads: a device's recording of about 1 GiB of the 1080p
// clip downloaded with the exported functions, against a plain loop-back
// copy of the same file in the same run, and the resident memory of both
// processes through a download by time of 4 GiB.
#include "FigureFamilies.h"

#include "Clips.h"
#include "FigureSupport.h"
#include "FileBaselines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kDownloadLimit = std::chrono::minutes(20);
// At 4 Mbit/s the clip fills about 1 GiB in this time; the memory figure
// downloads the span of four such files.
constexpr int kRecordingSeconds = 2400;
constexpr int kLongRecordings = 4;
constexpr int kQueryId = 1;
constexpr long kQueryAhead = 60;
constexpr unsigned long kPermilleWhole = 1000;
constexpr double kMiB = 1 << 20;
constexpr double kKiBPerMiB = 1 << 10;
constexpr auto kMemorySampleEvery = 50ms;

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

struct Download {
    double seconds = 0;    // the call to the complete file, synced and named
    double cpuSeconds = 0; // of this process, the library's and the host's
    QString path;
};

// A camera of `recordings` files of kRecordingSeconds each, downloading into its own folder.
struct DownloadSetup {
    QTemporaryDir folder;
    OnlineCamera camera;
    std::optional<tagTarn_RecordInfo> file;

    bool start(const char* figure, const Clip& clip, int recordings)
    {
        if (!folder.isValid()
            || !camera.start(figure,
                {"--source", clip.mp4, "--recordings", QString::number(recordings), "--recording-seconds",
                    QString::number(kRecordingSeconds)}))
            return false;
        const QString downloads = folder.filePath("downloads");
        QDir().mkpath(downloads);
        Tarn_Client_SetDownloadPath(downloads.toLocal8Bit().constData());
        file = firstDeviceFile(camera);
        if (!file)
            std::fprintf(stderr, "tarn-bench: %s: the device's file was not found\n", figure);
        return file.has_value();
    }

    // Downloads the first file, or with `span` what the device holds from
    // its start on; nothing, with the reason on standard error, when it fails.
    std::optional<Download> download(const char* figure, bool span = false)
    {
        const auto since = Clock::now();
        const double cpuBefore = cpuSeconds();
        Tarn_TimePlayParam all{};
        all.DeviceID = camera.id;
        all.BeginTime = file->BeginTime;
        all.EndTime = static_cast<std::uint64_t>(std::time(nullptr) + kQueryAhead);
        std::snprintf(all.Name, sizeof all.Name, "%s", figure);
        const int started = span ? Tarn_Client_DownloadByTime(&all, nullptr, nullptr)
                                 : Tarn_Client_StartDownloadRecordFile(&*file, nullptr, nullptr);
        if (started != 1) {
            std::fprintf(stderr, "tarn-bench: %s: the download was refused\n", figure);
            return std::nullopt;
        }
        const int code = span ? TARN_WINDOW_DOWNLOAD_TIME_PROGRESS : TARN_WINDOW_DOWNLOAD_FILE_PROGRESS;
        const auto progress
            = [code](const Arrival& a) { return a.type == TARN_MSG_WINDOW && a.code == code; };
        const auto complete = camera.host.waitFor(
            [&](const Arrival& a) { return progress(a) && a.n == kPermilleWhole; }, since, kDownloadLimit);
        const double cpu = cpuSeconds() - cpuBefore;
        const QString downloads = folder.filePath("downloads");
        const QStringList saved = QDir(downloads).entryList(QDir::Files);
        if (!complete || saved.size() != 1) {
            std::fprintf(stderr, "tarn-bench: %s: the download did not complete\n", figure);
            return std::nullopt;
        }
        const auto first = camera.host.waitFor(progress, since, 0s);
        // The last bytes come before the file is synced and named.
        const auto last = camera.host.waitFor(
            [&](const Arrival& a) { return progress(a) && a.n + 1 >= kPermilleWhole; }, since, 0s);
        std::fprintf(stderr,
            "tarn-bench: %s: the first bytes came %.2f s after the call, the last %.2f s after that, the "
            "file was whole on the disk %.2f s later\n",
            figure, first ? seconds(first->at - since) : 0.0,
            first && last ? seconds(last->at - first->at) : 0.0,
            last ? seconds(complete->at - last->at) : 0.0);
        return Download{seconds(complete->at - since), cpu, downloads + "/" + saved.front()};
    }
};

struct DownloadCosts {
    double ratio = 0;
    double cpuRatio = 0;
};

std::optional<DownloadCosts> measureDownload()
{
    const auto clip = hdClip();
    if (!clip)
        return std::nullopt;
    DownloadSetup setup;
    if (!setup.start("download_ratio", *clip, 1))
        return std::nullopt;
    const auto downloaded = setup.download("download_ratio");
    if (!downloaded)
        return std::nullopt;
    // A download is on the disk before it takes its name, so the copy it is
    // held against is too; the copy left in the page cache is told beside it.
    const QString copy = setup.folder.filePath("copy");
    const auto durable = loopbackCopy(downloaded->path, copy, true);
    QFile::remove(copy);
    const auto cached = loopbackCopy(downloaded->path, copy, false);
    if (!durable || !cached || durable->receiverCpuSeconds <= 0) {
        failed("download_ratio: the loop-back copy failed");
        return std::nullopt;
    }
    std::fprintf(stderr,
        "tarn-bench: download_ratio: %.1f MiB, %.2f s downloading, %.2f s copying to the disk, %.2f s to the "
        "page cache\n",
        static_cast<double>(QFileInfo(downloaded->path).size()) / kMiB, downloaded->seconds, durable->seconds,
        cached->seconds);
    std::fprintf(stderr,
        "tarn-bench: download_cpu_ratio: %.2f s of CPU downloading, %.2f s receiving the copy to the disk, "
        "%.2f s to the page cache\n",
        downloaded->cpuSeconds, durable->receiverCpuSeconds, cached->receiverCpuSeconds);
    return DownloadCosts{
        downloaded->seconds / durable->seconds, downloaded->cpuSeconds / durable->receiverCpuSeconds};
}

// Both figures come from one download: it is measured once, on first use.
const std::optional<DownloadCosts>& downloadCosts()
{
    static const std::optional<DownloadCosts> costs = measureDownload();
    return costs;
}

// The largest resident memory of this process and of `pid`, sampled until
// `done` is set.
struct PeakMemory {
    std::atomic<double> self{0};
    std::atomic<double> device{0};

    void sample(long long pid)
    {
        self = std::max(self.load(), residentKiB());
        device = std::max(device.load(), residentKiB(pid));
    }
};

} // namespace

std::optional<double> downloadRatio() { return figureOf(downloadCosts(), &DownloadCosts::ratio); }

std::optional<double> downloadCpuRatio() { return figureOf(downloadCosts(), &DownloadCosts::cpuRatio); }

std::optional<double> downloadMemoryMiB()
{
    const auto clip = hdClip();
    if (!clip)
        return std::nullopt;
    DownloadSetup setup;
    if (!setup.start("download_memory_mib", *clip, kLongRecordings))
        return std::nullopt;
    const long long pid = setup.camera.device.pid();
    const double selfBefore = residentKiB();
    const double deviceBefore = residentKiB(pid);
    PeakMemory peak;
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        while (!done) {
            peak.sample(pid);
            std::this_thread::sleep_for(kMemorySampleEvery);
        }
    });
    const auto downloaded = setup.download("download_memory_mib", true);
    done = true;
    sampler.join();
    if (!downloaded)
        return std::nullopt;
    const double selfGrowth = (peak.self - selfBefore) / kKiBPerMiB;
    const double deviceGrowth = (peak.device - deviceBefore) / kKiBPerMiB;
    std::fprintf(stderr,
        "tarn-bench: download_memory_mib: %.0f MiB in %.1f s; resident memory grew by %.1f MiB here (from "
        "%.0f MiB) and by %.1f MiB in the device (from %.0f MiB)\n",
        static_cast<double>(QFileInfo(downloaded->path).size()) / kMiB, downloaded->seconds, selfGrowth,
        selfBefore / kKiBPerMiB, deviceGrowth, deviceBefore / kKiBPerMiB);
    QFile::remove(downloaded->path);
    return std::max(selfGrowth, deviceGrowth);
}

} // namespace tarn::bench
