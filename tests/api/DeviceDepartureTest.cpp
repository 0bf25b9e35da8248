// A camera that goes away while it plays, by removal or by a change of
// user: its windows close and it is logged out.

#include "../storage/StoreTestSupport.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 6;

struct Departure {
    const char* name;
    void (*depart)(long device);
};

class DeviceDepartureTest : public LivePreviewFixture, public ::testing::WithParamInterface<Departure> { };

TEST_P(DeviceDepartureTest, ThePlayingWindowClosesAndTheCameraIsLoggedOut)
{
    addCamera();
    PictureReceiver receiver;
    Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));

    GetParam().depart(device);
    EXPECT_TRUE(waitFor([&] { return stopped(receiver); }));
    EXPECT_TRUE(waitFor([&] { return cameraEvents("logout") == 1; }));
    // The host hears of the close through the pump, after the picture stopped.
    EXPECT_TRUE(waitFor([&] {
        return count(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED) >= 1
            && count(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED) >= 1;
    }));
    EXPECT_EQ(last(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED),
        (HostMessage{TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED, device, 0, kWindow}));
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED),
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, device, 0, kWindow}));
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kWindow), 0);
    EXPECT_EQ(count(TARN_MSG_PREVIEW, TARN_PREVIEW_DEVICE_LOST), 0u) << "a departure is no lost link";
    EXPECT_EQ(cameraEvents("login"), 1u) << "nor is the camera logged in again";
}

void removeDevice(long device) { ASSERT_EQ(Tarn_Client_RemoveDevice(device), 0); }

void changeUser(long)
{
    ASSERT_EQ(Tarn_Client_AddUser("guard", "night-shift", 0), 1);
    ASSERT_EQ(Tarn_Client_UserLogin("guard", "night-shift", Tarn_Login_Local, nullptr), 1);
}

// The database refuses to delete the camera's row: the removal fails and
// changes nothing, the picture goes on and the login stays.
TEST_F(LivePreviewFixture, ARemovalTheStoreRefusesLeavesTheCameraPlayingAndLoggedIn)
{
    addCamera();
    PictureReceiver receiver;
    Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
    Tarn_DeviceInfo before{};
    ASSERT_EQ(Tarn_Client_GetDeviceInfo(device, &before), 1);
    ASSERT_GT(before.LoginID, 0);
    const QString devices = appDir() + "/data/users/admin/devices.db";
    sqlite3(devices, "CREATE TRIGGER keep BEFORE DELETE ON Devices BEGIN SELECT RAISE(ABORT, 'kept'); END;");

    EXPECT_EQ(Tarn_Client_RemoveDevice(device), -3);
    const std::size_t shown = receiver.pictureCount();
    EXPECT_TRUE(waitFor([&] { return receiver.pictureCount() >= shown + 3; }, 15s)) << "the picture goes on";
    Tarn_DeviceInfo after{};
    ASSERT_EQ(Tarn_Client_GetDeviceInfo(device, &after), 1);
    EXPECT_EQ(after.LoginID, before.LoginID) << "the login stays";
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kWindow), 1);
    EXPECT_EQ(cameraEvents("logout"), 0u);
    EXPECT_EQ(count(TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED), 0u);

    sqlite3(devices, "DROP TRIGGER keep;");
    EXPECT_EQ(Tarn_Client_RemoveDevice(device), 0);
    EXPECT_TRUE(waitFor([&] { return cameraEvents("logout") == 1; }));
    EXPECT_EQ(Tarn_Client_GetDeviceInfo(device, &after), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);
}

INSTANTIATE_TEST_SUITE_P(Departures, DeviceDepartureTest,
    ::testing::Values(Departure{"Removed", &removeDevice}, Departure{"UserChanged", &changeUser}),
    [](const ::testing::TestParamInfo<Departure>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tarn::test
