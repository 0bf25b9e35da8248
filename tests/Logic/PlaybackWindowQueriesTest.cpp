// What a host asks of a playback window while it plays a device's recording:
// the picture size and a region to enlarge.

#include "PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"

#include <QPoint>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 301;
constexpr int kNoSuchWindow = 1000;

class PlaybackWindowQueriesTest : public PlaybackHostTest { };

TEST_F(PlaybackWindowQueriesTest, APlayingPlaybackWindowReportsItsPictureSizeAndTakesARegion)
{
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Playback), 0);
    int width = 0;
    int height = 0;
    EXPECT_EQ(Tarn_Client_GetVideoSize(kWindow, &width, &height), 0) << "nothing plays yet";
    startDevice(1, 30);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));

    ASSERT_EQ(Tarn_Client_GetVideoSize(kWindow, &width, &height), 1);
    EXPECT_EQ(width, receiver.calls().back().width);
    EXPECT_EQ(height, receiver.calls().back().height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(Tarn_Client_DisplayRegion(kWindow, QPoint(10, 20), QPoint(330, 200), 640, 360, true), 1);
    EXPECT_EQ(Tarn_Client_DisplayRegion(kNoSuchWindow, QPoint(), QPoint(), 0, 0, false), 0);
    EXPECT_EQ(Tarn_Client_GetVideoSize(kNoSuchWindow, &width, &height), 0);

    ASSERT_EQ(Tarn_Client_StopPlayback(kWindow), 1);
    EXPECT_TRUE(waitFor([&] { return Tarn_Client_GetVideoSize(kWindow, &width, &height) == 0; }))
        << "a stopped window has no picture";
}

} // namespace
} // namespace tarn::test
