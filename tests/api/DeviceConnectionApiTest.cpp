// The device-connection functions a host calls by hand: a logout by the
// user and a login again, a reconnection, and pan, tilt and zoom of the
// camera a live window shows.
#include "LivePreviewFixture.h"
#include "TarnClient.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 2;
constexpr int kGoToPreset = 19;

class DeviceConnectionApiTest : public LivePreviewFixture {
protected:
    std::size_t logins() const { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT); }
};

TEST_F(DeviceConnectionApiTest, ALogoutByTheUserHoldsUntilALoginIsAskedFor)
{
    addCamera();
    const std::size_t before = logins();
    const std::size_t logouts = cameraEvents("logout");
    ASSERT_EQ(Tarn_Client_DeviceLoginOrLogout(device, false), 1);
    ASSERT_TRUE(waitFor([&] { return cameraEvents("logout") > logouts; }));
    ASSERT_EQ(Tarn_Client_DeviceLoginOrLogout(device, true), 1);
    ASSERT_TRUE(waitFor([&] { return logins() > before; }, 15s));
    EXPECT_EQ(last(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT).p3, TARN_CLIENT_OK);
    // The login asked for is the only one since the logout.
    EXPECT_EQ(logins(), before + 1);
}

TEST_F(DeviceConnectionApiTest, AReconnectionLogsTheDeviceInAgain)
{
    addCamera();
    const std::size_t loginsAtDevice = cameraEvents("login");
    ASSERT_EQ(Tarn_Client_DeviceReconnect(device), 1);
    ASSERT_TRUE(waitFor([&] { return cameraEvents("login") > loginsAtDevice; }, 15s));
}

TEST_F(DeviceConnectionApiTest, PanTiltAndZoomGoToTheCameraOfAPlayingWindowOnly)
{
    addCamera();
    EXPECT_EQ(Tarn_Client_SendPTZCommand(kWindow, kGoToPreset, 0, 4), 1); // not playing: nothing sent
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 1; }, 15s));
    EXPECT_EQ(cameraEvents("ptz"), 0u);
    ASSERT_EQ(Tarn_Client_SendPTZCommand(kWindow, kGoToPreset, 0, 4), 1);
    EXPECT_TRUE(waitFor([&] { return cameraEvents("ptz") == 1; }));
}

} // namespace
} // namespace tarn::test
