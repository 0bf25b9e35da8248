// Live view as a host drives it: the exported preview functions against a
// simulated camera, with the pictures checked against ffmpeg's.

#include "LivePreviewFixture.h"
#include "TarnClient.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 3;

// One run of the codec test; the name becomes the suffix of the test's name.
struct Codec {
    const char* name;
    std::uint8_t encodeType;
};

class LivePreviewCodecTest : public LivePreviewFixture, public ::testing::WithParamInterface<Codec> { };

// Follows one window through its whole life: open, pictures, the messages and queries that
// describe it, then close. The codec changes only the clip, so both runs must give the host the
// same messages.
TEST_P(LivePreviewCodecTest, PicturesReachTheWindowAsFfmpegDecodesThemAndCloseEndsThem)
{
    ClipSpec spec;
    spec.encodeType = GetParam().encodeType;
    addCamera(spec);
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    // Two more than the ten different pictures asked for below, which leaves room for two repeats.
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 12; }, 15s));
    // The start mark must come before the first picture, so it is the very first call.
    EXPECT_TRUE(receiver.calls().front().isMark(1));
    EXPECT_TRUE(picturesMatchReference(receiver, 10));

    // The open result has 0 in the place where the window messages below carry the window number.
    EXPECT_EQ(
        last(TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT), (HostMessage{TARN_MSG_PREVIEW, 0, device, 0, 0}));
    EXPECT_EQ(
        last(TARN_MSG_WINDOW, TARN_WINDOW_OPENED), (HostMessage{TARN_MSG_WINDOW, 0, device, 0, kWindow}));
    // Unlike its neighbours, this message starts with the window and has no device in it.
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE),
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE, kWindow, spec.width, spec.height}));
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kWindow), 1);
    // Neither start value can pass for an answer: addCamera has made sure that device is above 0.
    long shownDevice = 0;
    int shownChannel = -1;
    EXPECT_EQ(Tarn_Client_GetWndChannelInfo(kWindow, &shownDevice, &shownChannel), 1);
    EXPECT_EQ(shownDevice, device);
    int width = 0;
    int height = 0;
    EXPECT_EQ(Tarn_Client_GetVideoSize(kWindow, &width, &height), 1);
    EXPECT_EQ(width, spec.width);

    ASSERT_EQ(Tarn_Client_StopPreviewByWnd(kWindow, 0), 1);
    // The end mark reaches the receiver and the closed message reaches the host recorder, so both
    // are awaited before the messages are compared. Exactly one closed message is accepted.
    ASSERT_TRUE(
        waitFor([&] { return stopped(receiver) && count(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED) == 1; }));
    EXPECT_EQ(last(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED),
        (HostMessage{TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED, device, 0, kWindow}));
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED),
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, 0, kWindow}));
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kWindow), 0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, LivePreviewCodecTest,
    ::testing::Values(Codec{"H264", TSF_ENCODE_H264}, Codec{"H265", TSF_ENCODE_H265}),
    [](const ::testing::TestParamInfo<Codec>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

// Asks for the status before the window is created, while it plays and after it is closed. The
// first and last answers must be the same error, so a closed window looks like one that never
// existed.
TEST_F(LivePreviewFixture, ThePlayStatusOfAWindowFollowsItsOpenAndClose)
{
    constexpr int kPlaybackNumber = 300;
    addCamera();
    int type = -1;
    EXPECT_EQ(Tarn_Client_GetPlayStatus(kWindow, &type), TARN_CLIENT_ERROR_NO_WINDOW);
    EXPECT_EQ(Tarn_Client_GetPlayStatus(kPlaybackNumber, &type), TARN_CLIENT_ERROR_NO_WINDOW);
    // The window does not exist yet either, so this also fixes the order of the checks: a null
    // output is reported before the missing window.
    EXPECT_EQ(Tarn_Client_GetPlayStatus(kWindow, nullptr), TARN_CLIENT_ERROR_PARAM);
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 1; }, 15s));
    EXPECT_EQ(Tarn_Client_GetPlayStatus(kWindow, &type), 1);
    // type began as -1 and the failed calls came before, so the 1 must have been written for the
    // playing window.
    EXPECT_EQ(type, 1);
    ASSERT_EQ(Tarn_Client_StopPreviewByWnd(kWindow, 0), 1);
    ASSERT_TRUE(waitFor([&] { return stopped(receiver); }));
    // The picture's end mark comes from the channel, before the module has
    // put the window back to idle.
    EXPECT_TRUE(
        waitFor([&] { return Tarn_Client_GetPlayStatus(kWindow, &type) == TARN_CLIENT_ERROR_NO_WINDOW; }));
}

} // namespace
} // namespace tarn::test
