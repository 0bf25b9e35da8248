/*
 * Measures libavcodec alone by starting this same program again as a child. measureBareDecode
 * launches it and waits, runBareDecode decodes there and prints one line of four numbers, and the
 * parent parses that line into a DecodeCost. The order of the printed values must therefore match
 * the order of DecodeCost's fields. In the child each stream has its own thread, decoder and list
 * of times, and the lists are read only after the threads are joined.
 */
#include "BareDecode.h"

#include "BenchClip.h"
#include "FigureSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kWarmUp = 3s;
constexpr int kChildExtraSeconds = 60;

// Decodes `units` over and over at the clip's pace until `stop`; how long
// each picture took goes to `took`, in milliseconds.
void decodeAtPace(
    const std::vector<Unit>& units, AVCodecID codec, const std::atomic<bool>& stop, std::vector<double>& took)
{
    BareDecoder decoder(codec);
    if (!decoder.opened())
        return;
    const auto spacing = std::chrono::microseconds(1000000 / kClipFrameRate);
    // Due times advance by a fixed 40 ms from the start, not from the last decode, so one slow
    // picture does not shift the schedule; a late thread decodes without sleeping until it has
    // caught up.
    auto due = Clock::now();
    while (!stop) {
        for (const Unit& unit : units) {
            due += spacing;
            std::this_thread::sleep_until(due);
            if (stop)
                break;
            // Taken after the sleep, so only the decoding is timed.
            const auto since = Clock::now();
            decoder.decode(unit);
            took.push_back(milliseconds(Clock::now() - since));
        }
    }
}

} // namespace

int runBareDecode(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int streams = std::stoi(argv[3]);
    const auto span = std::chrono::seconds(std::stoi(argv[4]));
    AVCodecID codec = AV_CODEC_ID_NONE;
    const auto units = readUnits(argv[2], codec);
    if (units.empty() || streams < 1)
        return 1;
    // Taken with the clip already in memory, so the growth measured later leaves the clip out.
    const double residentBefore = residentKiB();
    std::atomic<bool> stop{false};
    // Sized once and never resized, since each thread holds a reference to its own element.
    std::vector<std::vector<double>> took(static_cast<std::size_t>(streams));
    std::vector<std::thread> decoders;
    decoders.reserve(took.size());
    for (auto& times : took)
        decoders.emplace_back([&] { decodeAtPace(units, codec, stop, times); });
    std::this_thread::sleep_for(kWarmUp);
    const double resident = residentKiB() - residentBefore;
    const double cpuBefore = cpuSeconds();
    const auto since = Clock::now();
    std::this_thread::sleep_for(span);
    // CPU seconds per second of wall time: 2 s of CPU over a 10 s span gives 0.2.
    const double cpuShare = (cpuSeconds() - cpuBefore) / seconds(Clock::now() - since);
    stop = true;
    for (auto& decoder : decoders)
        decoder.join();
    std::vector<double> all;
    for (const auto& times : took)
        all.insert(all.end(), times.begin(), times.end());
    std::printf(
        "%.6f %.1f %.3f %.3f\n", cpuShare, resident / streams, percentile(all, 0.5), percentile(all, 0.99));
    return 0;
}

std::optional<DecodeCost> measureBareDecode(const Clip& clip, int streams, std::chrono::seconds span)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        {kBareDecodeArgument, clip.annexB, QString::number(streams), QString::number(span.count())});
    // The extra time covers reading the clip, the warm-up and the joins: a span of 20 s allows
    // 80,000 ms.
    const int limitMs = static_cast<int>((span.count() + kChildExtraSeconds) * 1000);
    if (!child.waitForFinished(limitMs) || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
    if (values.size() != 4)
        return std::nullopt;
    return DecodeCost{values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), values[3].toDouble()};
}

} // namespace tarn::bench
