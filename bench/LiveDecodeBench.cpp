// The CPU that the player's live path costs, against libavcodec decoding the
// same frames alone: bench_live_decode clip.h264|clip.h265 [repeats].
// Make a clip with, for example:
//   ffmpeg -f lavfi -i testsrc2=size=1280x720:rate=25 -t 20 -c:v libx264
//          -bf 0 -g 50 -x264-params repeat-headers=1 -f h264 clip.h264
// (one line).
#include "BenchClip.h"
#include "StreamFormat.h"
#include "Talvo.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using tarn::bench::Unit;

namespace {

// Counts the CPU of all threads of the process, so work done on the player's own threads is
// included, while time spent waiting costs nothing.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double decodeAlone(const std::vector<Unit>& units, AVCodecID codecId, int repeats)
{
    const double start = cpuSeconds();
    for (int r = 0; r < repeats; ++r) {
        // A new decoder for each repeat, matching the player's side, which opens and closes its
        // stream each time.
        tarn::bench::BareDecoder decoder(codecId);
        for (const Unit& u : units)
            decoder.decode(u);
    }
    return cpuSeconds() - start;
}

struct Shown {
    std::mutex mutex;
    std::condition_variable changed;
    unsigned long count = 0;
};

// Gets the Shown given to TALVO_SetDisplayCallBack as user. The count changes under the mutex, so
// the feeding thread cannot miss a wake between its check and its sleep.
void onPicture(long, char*, long, long, long, long, long, void* user)
{
    auto* shown = static_cast<Shown*>(user);
    std::lock_guard lock(shown->mutex);
    ++shown->count;
    shown->changed.notify_all();
}

// Feeds one frame at a time, as a camera does, and waits for its picture.
double decodeThroughPlayer(const std::vector<Unit>& units, std::uint8_t encodeType, int repeats)
{
    constexpr long kPort = 1;
    // Framed before the clock starts, so building the stream is not charged to the player.
    const auto stream = tarn::bench::framed(units, encodeType);
    Shown shown;
    const double start = cpuSeconds();
    for (int r = 0; r < repeats; ++r) {
        TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_LIVE);
        TALVO_OpenStream(kPort, nullptr, 0, 2048000);
        TALVO_SetDisplayCallBack(kPort, &onPicture, &shown);
        TALVO_Play(kPort, nullptr);
        std::size_t at = 0;
        for (const Unit& u : units) {
            // Must agree with the header that framed wrote for this unit, or every later piece
            // would start in the middle of a frame.
            const std::size_t length = (u.key ? TSF_LONG_HEADER : TSF_SHORT_HEADER) + u.data.size();
            // The count is read before the data goes in, so a picture that arrives before the wait
            // begins still ends it. The lock is released during TALVO_InputData, because onPicture
            // takes the same mutex.
            std::unique_lock lock(shown.mutex);
            const unsigned long before = shown.count;
            lock.unlock();
            TALVO_InputData(kPort, stream.data() + at, static_cast<unsigned long>(length));
            at += length;
            lock.lock();
            // There is no time limit: each unit has to bring a picture before the next is fed,
            // which is why the clip is made without B-frames.
            shown.changed.wait(lock, [&] { return shown.count != before; });
        }
        TALVO_CloseStream(kPort);
    }
    return cpuSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s clip.h264|clip.h265 [repeats]\n", argv[0]);
        return 2;
    }
    // Both sides run the same number of repeats, three by default, so their totals compare
    // directly.
    const int repeats = argc > 2 ? std::stoi(argv[2]) : 3;
    AVCodecID codec = AV_CODEC_ID_NONE;
    const auto units = tarn::bench::readUnits(argv[1], codec);
    if (units.empty())
        return 1;
    const std::uint8_t encodeType = codec == AV_CODEC_ID_HEVC ? TSF_ENCODE_H265 : TSF_ENCODE_H264;
    const double alone = decodeAlone(units, codec, repeats);
    const double player = decodeThroughPlayer(units, encodeType, repeats);
    // A ratio of 1.2 means that the live path took a fifth more CPU than libavcodec alone.
    std::printf("frames %zu x %d\nlibavcodec alone  %.3f s CPU\nplayer live path  %.3f s CPU\nratio          "
                "   %.3f\n",
        units.size(), repeats, alone, player, player / alone);
    return 0;
}
