// The commands on playing live windows, as a host gives them: main and sub
// stream, the further window classes, sound, colour, volume and fluency,
// and the faults of moving, switching and failing streams.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Handler/MonitorHandle.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 3;
constexpr int kMain = 0;
constexpr int kSub = 1;

class WindowCommandsTest : public LivePreviewFixture {
protected:
    void SetUp() override
    {
        LivePreviewFixture::SetUp();
        addCamera();
    }

    // Binds `receiver` to `window`, opens the camera there and waits for pictures.
    void play(PictureReceiver& receiver, int window, int stream = kMain)
    {
        Tarn_Client_CreatePlayWindow(window, &receiver, Tarn_Window_Live);
        Tarn_Client_StartPreview(device, window, 0, stream, 0);
        ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s)) << "window " << window;
    }

    bool morePictures(const PictureReceiver& receiver, std::size_t more = 5)
    {
        const std::size_t before = receiver.pictureCount();
        return waitFor([&] { return receiver.pictureCount() >= before + more; }, 15s);
    }

    const Tarn_DeviceInfo& record() { return *CDataCenter::Instance()->GetDevcInfo(device); }
};

TEST_F(WindowCommandsTest, TheSubStreamReplacesTheMainStreamInTheWindow)
{
    PictureReceiver receiver;
    play(receiver, kWindow, kMain);
    const HostMessage mainSize = last(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE);
    EXPECT_EQ(mainSize.p2, clip.spec.width);

    Tarn_Client_StartPreview(device, kWindow, 0, kSub, 1);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE, 2, 15s));
    const HostMessage subSize = last(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE);
    EXPECT_NE(subSize.p2 * subSize.p3, mainSize.p2 * mainSize.p3);
    // The open result comes by its own way, not necessarily before the size.
    EXPECT_TRUE(waitFor([&] { return last(TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT).p3 == kSub; }, 15s));
    ASSERT_TRUE(morePictures(receiver));
    const SlotCall lastPicture = receiver.calls().back();
    EXPECT_EQ(lastPicture.width, subSize.p2);
}

TEST_F(WindowCommandsTest, TheFurtherWindowClassesStreamOnLoginsOfTheirOwnBesideAnOrdinaryWindow)
{
    PictureReceiver ordinary;
    PictureReceiver first;
    PictureReceiver second;
    play(ordinary, kWindow);
    play(first, 330);
    play(second, 390);
    EXPECT_GT(record().SubLoginID[0], 0);
    EXPECT_GT(record().SubLoginID[1], 0);
    EXPECT_NE(record().SubLoginID[0], record().LoginID);
    for (PictureReceiver* receiver : {&ordinary, &first, &second})
        EXPECT_TRUE(morePictures(*receiver));
    // Only windows below 320 hear the preview result.
    EXPECT_EQ(count(TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT), 1u);
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_OPENED), 3u);

    Tarn_Client_StopPreviewByWnd(330, 0);
    ASSERT_TRUE(waitFor([&] { return stopped(first); }));
    EXPECT_TRUE(morePictures(second));
    EXPECT_FALSE(stopped(ordinary));
}

TEST_F(WindowCommandsTest, SoundColourVolumeAndFluencyReachThePlayingWindow)
{
    PictureReceiver receiver;
    play(receiver, kWindow);

    Tarn_Client_OpenSound(kWindow);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, 1, 5s));
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED).p3, 1);
    EXPECT_EQ(Tarn_Client_isSounding(kWindow), 1);
    Tarn_Client_CloseSound(kWindow);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, 2, 5s));
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED).p3, 0);
    EXPECT_EQ(Tarn_Client_isSounding(kWindow), 0);

    const int colour[4] = {80, 70, 60, 50};
    Tarn_Client_SetColorInfo(kWindow, colour);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_COLOUR_SET, 1, 5s));
    int read[4] = {};
    Tarn_Client_GetColorInfo(kWindow, read);
    EXPECT_EQ(std::vector<int>(read, read + 4), std::vector<int>(colour, colour + 4));

    CDecodeChannel& channel = *CDecodeManager::Instance()->GetDecodeChannel(kWindow);
    CMonitorHandle::Instance()->SetVoice(CGlobalAppData::Instance()->GetPlayWndInfo(kWindow), 5);
    EXPECT_TRUE(waitFor([&] { return channel.GetAudioVolume(0) == 65535 * 5 / 10; }));

    Tarn_Client_SetFluencylevel(6);
    EXPECT_TRUE(waitFor([&] { return CDataCenter::Instance()->fluencyLevel() == 6; }));
    EXPECT_TRUE(morePictures(receiver));
}

TEST_F(WindowCommandsTest, SoundForEveryWindowReachesTheWindowsOfTheFurtherClasses)
{
    PictureReceiver ordinary;
    PictureReceiver further;
    play(ordinary, kWindow);
    play(further, 330);
    const auto sounding
        = [](int window) { return CGlobalAppData::Instance()->GetPlayWndInfo(window)->IsAudioSwitch(); };

    ASSERT_EQ(Tarn_Client_OpenSound(-1), 1);
    EXPECT_TRUE(sounding(kWindow));
    EXPECT_TRUE(sounding(330)) << "a live window above 255 is still a live window";
    EXPECT_FALSE(sounding(4)) << "a window that plays nothing stays silent";
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, 2, 5s));

    ASSERT_EQ(Tarn_Client_CloseSound(-1), 1);
    EXPECT_FALSE(sounding(kWindow));
    EXPECT_FALSE(sounding(330));
    EXPECT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, 4, 5s));
}

TEST_F(WindowCommandsTest, ClosingTheWindowACameraLeftKeepsTheOtherWindowPlaying)
{
    PictureReceiver left;
    PictureReceiver taken;
    play(left, kWindow);
    play(taken, kWindow + 1);
    Tarn_Client_StopPreviewByWnd(kWindow, 0);
    ASSERT_TRUE(waitFor([&] { return stopped(left); }));
    EXPECT_TRUE(morePictures(taken));
    EXPECT_FALSE(stopped(taken));
    // The camera stays open in the other window, so the host hears no close.
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED), 0u);
}

TEST_F(WindowCommandsTest, AFailedReopenLeavesNoStreamThatTheNextOpenTakesForRunning)
{
    PictureReceiver receiver;
    play(receiver, kWindow, kMain);
    command("fail stream.open -1");
    Tarn_Client_StartPreview(device, kWindow, 0, kSub, 1);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, 1, 15s));
    EXPECT_EQ(last(TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT).n, static_cast<unsigned long>(-1L));

    const std::size_t started = count(TARN_MSG_WINDOW, TARN_WINDOW_STREAM_STARTED);
    Tarn_Client_StartPreview(device, kWindow, 0, kSub, 1);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_OPENED, 2, 15s));
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_STREAM_STARTED), started + 1) << "a stream really started";
    EXPECT_TRUE(morePictures(receiver));
}

TEST_F(WindowCommandsTest, AWindowSwitchedToAnotherStreamStillHearsALostLink)
{
    PictureReceiver receiver;
    play(receiver, kWindow, kMain);
    Tarn_Client_StartPreview(device, kWindow, 0, kSub, 0); // closes the main stream first
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_OPENED, 2, 15s));
    ASSERT_TRUE(morePictures(receiver));
    stopCamera();
    ASSERT_TRUE(waitForCount(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST, 1, 20s));
    EXPECT_EQ(last(TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST),
        (HostMessage{TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST, device, 0, kWindow, {}, {}, kSub}));
}

} // namespace
} // namespace tarn::test
