// Live view under a host that misbehaves or works hard: a host that stops
// reading, a receiver deleted while it plays, a thousand opens and closes,
// and a shutdown with sixteen windows playing.

#include "Global/GlobalAppData.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QCoreApplication>
#include <QFile>

#include <thread>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 4;

// Resident memory of this process in KiB.
long residentKiB()
{
    QFile status("/proc/self/statm");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

class LiveStressTest : public LivePreviewFixture {
protected:
    void play(PictureReceiver& receiver, int window, int channel = 0)
    {
        Tarn_Client_CreatePlayWindow(window, &receiver, Tarn_Window_Live);
        Tarn_Client_StartPreview(device, window, channel, 0, 0);
    }
};

TEST_F(LiveStressTest, AHostThatStopsReadingLosesPicturesNotMemoryAndThenSeesCurrentOnes)
{
    addCamera();
    PictureReceiver receiver;
    play(receiver, kWindow);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 5; }, 15s));
    const CDecodeChannel& channel = *CDecodeManager::Instance()->GetDecodeChannel(kWindow);
    const long before = residentKiB();

    // The host's thread runs no event loop for ten seconds (250 pictures).
    std::this_thread::sleep_for(10s);
    EXPECT_LE(channel.picturesInFlight(), 3u);
    EXPECT_LT(residentKiB() - before, 8 * 1024) << "memory grew while the host did not read";

    const std::size_t atPause = receiver.pictureCount();
    QCoreApplication::processEvents();
    EXPECT_LE(receiver.pictureCount() - atPause, 3u) << "only the pictures in flight waited";
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= atPause + 20; }, 15s));
    EXPECT_TRUE(picturesMatchReference(receiver, 10));
}

TEST_F(LiveStressTest, AReceiverDeletedWhileItsWindowPlaysIsNeverTouchedAgain)
{
    addCamera();
    auto doomed = std::make_unique<PictureReceiver>();
    play(*doomed, kWindow);
    ASSERT_TRUE(waitFor([&] { return doomed->pictureCount() >= 3; }, 15s));
    doomed.reset();
    // Pictures go on being decoded for nobody; a new object takes them.
    std::this_thread::sleep_for(200ms);
    QCoreApplication::processEvents();
    PictureReceiver next;
    play(next, kWindow);
    ASSERT_TRUE(waitFor([&] { return next.pictureCount() >= 5; }, 15s));
    Tarn_Client_StopPreviewByWnd(kWindow, 0);
    EXPECT_TRUE(waitFor([&] { return stopped(next); }));
}

TEST_F(LiveStressTest, AThousandOpensAndClosesLeaveAWindowThatPlays)
{
    addCamera();
    PictureReceiver receiver;
    Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
    for (int i = 0; i < 1000; ++i) {
        Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
        Tarn_Client_StopPreviewByWnd(kWindow, 0);
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    // Every open succeeds, and the last one comes after all of them.
    Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_OPENED, 1001, 60s));
    const std::size_t before = receiver.pictureCount();
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= before + 5; }, 15s));
    EXPECT_FALSE(stopped(receiver));
    EXPECT_LE(CDecodeManager::Instance()->GetDecodeChannel(kWindow)->picturesInFlight(), 3u);
}

TEST_F(LiveStressTest, ShutdownWithSixteenWindowsPlayingStopsEverything)
{
    constexpr int kWindows = 16;
    addCamera({}, kWindows);
    std::vector<std::unique_ptr<PictureReceiver>> receivers;
    for (int window = 0; window < kWindows; ++window) {
        receivers.push_back(std::make_unique<PictureReceiver>());
        play(*receivers.back(), window, window);
    }
    for (const auto& receiver : receivers)
        ASSERT_TRUE(waitFor([&] { return receiver->pictureCount() >= 2; }, 30s));
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
    // Nothing is delivered after the library has stopped.
    std::vector<std::size_t> counts;
    for (const auto& receiver : receivers)
        counts.push_back(receiver->calls().size());
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < receivers.size(); ++i)
        EXPECT_EQ(receivers[i]->calls().size(), counts[i]);
}

} // namespace
} // namespace tarn::test
