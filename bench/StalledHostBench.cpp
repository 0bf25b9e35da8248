// What a host that stops reading costs: a live window plays while the host's
// thread sleeps, then the host reads again. Prints the resident memory
// before, during and after the stall, the pictures in flight, and how many
// pictures arrive once the host reads. bench_stalled_host clip.h264 [stall s]
// (a 1280x720 clip, made as bench_live_decode says).
#include "BenchClip.h"
#include "StreamFormat.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Stands in for the host's window and counts the pictures announced to it.
class CountingHost : public QObject {
    Q_OBJECT
public:
    std::atomic<long> pictures{0};
public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int, int, int)
    {
        // Buffer values 0 and 1 are not counted as pictures.
        if (buffer > 1)
            ++pictures;
    }
};

// Resident memory of this process in KiB, or -1 when the status has no such line.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is six characters long; std::stol skips the blanks after it and stops at the
        // unit, so "VmRSS:   51200 kB" gives 51200.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Feeds frame after frame at 25 per second, as a camera does, until stopped.
void feedLikeACamera(CDecodeChannel* channel, const std::vector<tarn::bench::Unit>& units,
    std::uint8_t encodeType, const std::atomic<bool>& running)
{
    const auto stream = tarn::bench::framed(units, encodeType);
    // An average size, so pieces do not follow frame borders: 500 units in 10,000,000 bytes give
    // pieces of 20,000. The units must not be empty, which main checks before starting the thread.
    const std::size_t perFrame = stream.size() / units.size();
    std::size_t at = 0;
    while (running) {
        const std::size_t length = std::min(perFrame, stream.size() - at);
        channel->InputData(0, const_cast<std::uint8_t*>(stream.data() + at), length, 0, 0, 0, 0);
        // Starts the clip again after its last piece, which may be shorter than the others.
        at = at + length >= stream.size() ? 0 : at + length;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

// Lets the host's thread handle its events for the span; outside these calls it handles none,
// which is what makes the stall.
void runEventsFor(std::chrono::seconds span)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < std::chrono::duration_cast<std::chrono::milliseconds>(span).count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_stalled_host clip.h264|clip.h265 [stall seconds]\n");
        return 2;
    }
    // Must be set before the QApplication is built, since that is when Qt picks its platform
    // plugin; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AVCodecID codec = AV_CODEC_ID_NONE;
    const auto units = tarn::bench::readUnits(argv[1], codec);
    if (units.empty())
        return 1;
    const std::uint8_t encodeType = codec == AV_CODEC_ID_HEVC ? TSF_ENCODE_H265 : TSF_ENCODE_H264;
    const std::chrono::seconds stall(argc > 2 ? std::stoi(argv[2]) : 10);

    CDecodeManager::Instance()->CreateDecodeChannels(CDecodeManager::kMaxChannels);
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(0);
    CountingHost host;
    channel->Open(0, Tarn_Vendor_Own, true);
    channel->StartPreview(0);
    channel->AddHWnd(&host);
    std::atomic<bool> running{true};
    // The thread works on references to units and running, so both must outlive it; the join below
    // sees to that.
    std::thread camera(feedLikeACamera, channel, std::cref(units), encodeType, std::cref(running));

    runEventsFor(std::chrono::seconds(2));
    const long before = residentKiB();
    const long shownBefore = host.pictures;
    // The stall itself: a plain sleep with no event handling. Halves are whole seconds, so a stall
    // of 5 is slept as 2 and then 3.
    std::this_thread::sleep_for(stall / 2);
    const long midway = residentKiB();
    std::this_thread::sleep_for(stall - stall / 2);
    const long stalled = residentKiB();
    // Read before events run again, while the backlog of the stall is still there.
    const std::size_t inFlight = channel->picturesInFlight();
    runEventsFor(std::chrono::seconds(1));
    // Both later counts start from shownBefore: with 50 before, 80 after one second and 130 at the
    // end, the output says 30 and 50.
    const long afterStall = host.pictures - shownBefore;
    runEventsFor(std::chrono::seconds(2));
    std::printf("resident KiB: before %ld, stall midway %ld, stall end %ld, after %ld\n", before, midway,
        stalled, residentKiB());
    std::printf("pictures in flight at the stall's end: %zu\n", inFlight);
    std::printf("pictures in the first second after the stall: %ld; in the two seconds after: %ld\n",
        afterStall, host.pictures - shownBefore - afterStall);

    // Feeding ends and the thread is joined before the channel is closed, so no input reaches a
    // closed channel.
    running = false;
    camera.join();
    channel->StopPreview(0, true);
    channel->Close(0);
    CDecodeManager::UnInstance();
    return 0;
}

#include "StalledHostBench.moc"
