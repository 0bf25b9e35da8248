// A camera that is killed, falls silent or only trickles bytes while a window plays it:
// the host hears of the loss, the library logs the camera in again by
// itself once it is back, and a reopened window plays again.

#include "LivePreviewFixture.h"
#include "TarnClient.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 5;

struct Loss {
    const char* name;
    void (*lose)(LivePreviewFixture&);
    void (*bringBack)(LivePreviewFixture&);
};

class LinkLossTest : public LivePreviewFixture, public ::testing::WithParamInterface<Loss> {
public:
    // The fixture's helpers, for the table of losses.
    using LivePreviewFixture::command;
    using LivePreviewFixture::restartCamera;
    using LivePreviewFixture::stopCamera;
};

TEST_P(LinkLossTest, TheHostHearsTheLossAndAReopenedWindowPlaysOnceTheCameraIsBack)
{
    addCamera();
    PictureReceiver receiver;
    Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kWindow, 0, 1, 0);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
    const std::size_t logins = count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT);

    GetParam().lose(*this);
    ASSERT_TRUE(waitForCount(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST, 1, 20s));
    EXPECT_EQ(last(TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST),
        (HostMessage{TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST, device, 0, kWindow, {}, {}, 1}));
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED),
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, 0, kWindow}));
    EXPECT_EQ(last(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST), (HostMessage{TARN_MSG_DEVICE, 4, device}));
    EXPECT_TRUE(waitFor([&] { return stopped(receiver); }));

    GetParam().bringBack(*this);
    ASSERT_TRUE(waitFor(
        [&] {
            return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > logins
                && last(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT).p3 == 1;
        },
        30s));
    // Reopened on the main stream, which carries the clip, for a new object.
    PictureReceiver reopened;
    Tarn_Client_CreatePlayWindow(kWindow, &reopened, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return reopened.pictureCount() >= 6; }, 15s));
    EXPECT_TRUE(reopened.calls().front().isMark(1));
    EXPECT_TRUE(picturesMatchReference(reopened, 5));
}

INSTANTIATE_TEST_SUITE_P(Losses, LinkLossTest,
    ::testing::Values(
        Loss{"Killed", [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).stopCamera(); },
            [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).restartCamera(); }},
        Loss{"Silent", [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).command("hang"); },
            [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).command("resume"); }},
        // Bytes keep coming, one every 100 ms, but no message is ever whole.
        Loss{"Trickling", [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).command("trickle"); },
            [](LivePreviewFixture& f) { static_cast<LinkLossTest&>(f).command("resume"); }}),
    [](const ::testing::TestParamInfo<Loss>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tarn::test
