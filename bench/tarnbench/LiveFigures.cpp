// Figures of live video: what the windows cost in CPU and memory against
// libavcodec alone, how many pictures arrive, how late, and what recording
// adds. The 1080p figures come from one run of one wall, made on first use.
#include "FigureFamilies.h"

#include "BareDecode.h"
#include "Figures.h"
#include "LiveWall.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kHdWindows = 16;
constexpr int kSdWindows = 64;
constexpr auto kSettle = 3s;
constexpr auto kCpuSpan = 20s;
constexpr auto kRecordSpan = 10s;
constexpr int kRecordRounds = 2;
// A recording starts and stops shortly after it is asked for.
constexpr auto kRecordGrace = 1s;
constexpr auto kDeliveredSpan = 30s;
// Pictures of a window's start that tell how late its pictures come.
constexpr std::size_t kDelayProbe = 50;
// The share of the run's pictures that counts as its start, and as its end.
constexpr double kRunPart = 0.25;
constexpr double kDelayRank = 0.99;
// Frames a window may have on the way when the run is read: sent, not yet shown.
constexpr std::size_t kFramesInFlight = 3;
constexpr double kNsPerMs = 1e6;

struct HdRun {
    std::optional<double> cpuRatio;
    std::optional<double> delayMs;
    std::optional<double> memoryRatio;
    std::optional<double> recordRatio;
};

struct Span {
    Clock::time_point from;
    Clock::time_point to;
};

// Frames sent and pictures shown within the spans, all windows.
std::pair<long, long> framesWithin(
    const std::vector<LiveWall::Stream>& streams, const std::vector<Span>& spans)
{
    long sent = 0;
    long shown = 0;
    const auto within = [&](std::int64_t at) {
        return std::any_of(spans.begin(), spans.end(), [at](const Span& span) {
            return at >= span.from.time_since_epoch().count() && at < span.to.time_since_epoch().count();
        });
    };
    for (const auto& stream : streams) {
        sent += std::count_if(stream.sent.begin(), stream.sent.end(), within);
        shown += std::count_if(stream.arrived.begin(), stream.arrived.end(), within);
    }
    return {sent, shown};
}

// The CPU share of the wall recording over not recording, in alternating spans.
std::optional<double> recordingRatio(LiveWall& wall)
{
    double off = 0;
    double on = 0;
    std::vector<Span> spansOff;
    std::vector<Span> spansOn;
    for (int round = 0; round < kRecordRounds; ++round) {
        auto since = Clock::now();
        off += cpuShareOver(kRecordSpan);
        spansOff.push_back({since, Clock::now()});
        wall.startRecording();
        std::this_thread::sleep_for(kRecordGrace);
        if (!wall.recording())
            return failed("record_cpu_ratio: the recordings did not start");
        since = Clock::now();
        on += cpuShareOver(kRecordSpan);
        spansOn.push_back({since, Clock::now()});
        wall.stopRecording();
        std::this_thread::sleep_for(kRecordGrace);
    }
    const auto streams = wall.streams();
    const auto [sentOn, shownOn] = framesWithin(streams, spansOn);
    const auto [sentOff, shownOff] = framesWithin(streams, spansOff);
    std::fprintf(stderr,
        "tarn-bench: record_cpu_ratio: recording %.2f cores, %ld frames sent, %ld pictures; not recording "
        "%.2f "
        "cores, %ld sent, %ld pictures\n",
        on / kRecordRounds, sentOn, shownOn, off / kRecordRounds, sentOff, shownOff);
    return on / off;
}

// Each picture's delay after its frame's send, paired in order; a lost
// picture makes the later ones of its window look a frame later, never
// sooner. The 99th percentile of the whole run, with those of its start and
// its end on standard error.
std::optional<double> delayOf(const std::vector<LiveWall::Stream>& streams)
{
    std::vector<double> all;
    std::vector<double> start;
    std::vector<double> end;
    for (const auto& stream : streams) {
        const std::size_t n = std::min(stream.sent.size(), stream.arrived.size());
        if (stream.sent.size() > stream.arrived.size() + kFramesInFlight)
            std::fprintf(stderr, "tarn-bench: live_delay_ms: a window had %zu frames sent and %zu pictures\n",
                stream.sent.size(), stream.arrived.size());
        const auto part = static_cast<std::size_t>(static_cast<double>(n) * kRunPart);
        for (std::size_t i = 0; i < n; ++i) {
            const double ms = static_cast<double>(stream.arrived[i] - stream.sent[i]) / kNsPerMs;
            all.push_back(ms);
            if (i < part)
                start.push_back(ms);
            if (i >= n - part)
                end.push_back(ms);
        }
    }
    if (all.empty())
        return failed("live_delay_ms: no picture was paired with its frame");
    std::fprintf(stderr,
        "tarn-bench: live_delay_ms: median %.1f; 99th percentile %.1f at the start, %.1f at the end\n",
        median(all), percentile(start, kDelayRank), percentile(end, kDelayRank));
    return percentile(all, kDelayRank);
}

HdRun measureHdWall()
{
    HdRun run;
    const auto clip = hdClip();
    if (!clip)
        return run;
    const auto bare = measureBareDecode(*clip, kHdWindows, kCpuSpan);
    if (!bare) {
        failed("live figures: the bare decoders did not run");
        return run;
    }
    LiveWall wall;
    if (!wall.start(*clip, kHdWindows, "live figures"))
        return run;
    std::this_thread::sleep_for(kSettle);
    const double perWindowKiB = (residentKiB() - wall.residentBeforeKiB()) / kHdWindows;
    run.memoryRatio = perWindowKiB / bare->residentKiBPerStream;
    std::fprintf(stderr, "tarn-bench: window_memory_ratio: %.0f KiB per window, %.0f KiB per bare decoder\n",
        perWindowKiB, bare->residentKiBPerStream);
    const double live = cpuShareOver(kCpuSpan);
    run.cpuRatio = live / bare->cpuShare;
    std::fprintf(stderr,
        "tarn-bench: live_cpu_ratio: %.2f cores for the windows, %.2f for the bare decoders\n", live,
        bare->cpuShare);
    run.recordRatio = recordingRatio(wall);
    run.delayMs = delayOf(wall.streams());
    std::fprintf(stderr,
        "tarn-bench: live_delay_ms: a bare decoder takes %.1f ms a picture, %.1f at the 99th percentile\n",
        bare->decodeMedianMs, bare->decodeP99Ms);
    return run;
}

const HdRun& hdRun()
{
    static const HdRun run = measureHdWall();
    return run;
}

// Pictures of each window within [from, to] shifted by how late the window's
// pictures come, over the frames sent within [from, to].
double deliveredShare(const std::vector<LiveWall::Stream>& streams, std::int64_t from, std::int64_t to)
{
    double sent = 0;
    double arrived = 0;
    for (const auto& stream : streams) {
        std::vector<double> lateness;
        for (std::size_t i = 0; i < std::min({kDelayProbe, stream.sent.size(), stream.arrived.size()}); ++i)
            lateness.push_back(static_cast<double>(stream.arrived[i] - stream.sent[i]));
        const auto shift = static_cast<std::int64_t>(median(lateness));
        for (const std::int64_t at : stream.sent)
            sent += at >= from && at <= to;
        for (const std::int64_t at : stream.arrived)
            arrived += at >= from + shift && at <= to + shift;
    }
    return sent > 0 ? arrived / sent : 0;
}

} // namespace

std::optional<double> liveCpuRatio() { return hdRun().cpuRatio; }
std::optional<double> liveDelayMs() { return hdRun().delayMs; }
std::optional<double> windowMemoryRatio() { return hdRun().memoryRatio; }
std::optional<double> recordCpuRatio() { return hdRun().recordRatio; }

std::optional<double> liveDelivered()
{
    const auto clip = sdClip();
    if (!clip)
        return std::nullopt;
    LiveWall wall;
    if (!wall.start(*clip, kSdWindows, "live_delivered"))
        return std::nullopt;
    std::this_thread::sleep_for(kSettle);
    const auto from = Clock::now();
    std::this_thread::sleep_for(kDeliveredSpan);
    const auto to = Clock::now();
    std::this_thread::sleep_for(kSettle); // the last frames' pictures arrive
    return deliveredShare(wall.streams(), from.time_since_epoch().count(), to.time_since_epoch().count());
}

} // namespace tarn::bench
