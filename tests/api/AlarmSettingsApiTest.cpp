// The alarm settings a host keeps per camera: by live window and by device
// channel, stored through the data store and read back.
#include "Global/GlobalAppData.h"
#include "Global/PlayWndInfo.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <cstring>
#include <memory>

namespace tarn::test {
namespace {

constexpr int kWindow = 6;
constexpr long kDevice = 41;
constexpr int kChannel = 3;

class AlarmSettingsApiTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return host.count() > 0; }));
        // The camera is written straight into the window's record, so calls by window resolve to
        // device 41, channel 3 without a device being added or a live view opened.
        CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(kWindow);
        ASSERT_NE(info, nullptr);
        info->SetDeviceID(kDevice);
        info->SetChannel(kChannel);
    }

    void TearDown() override
    {
        // The client holds the address of host as its callback's user pointer, so it has to shut
        // down before the fixture's members are destroyed.
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    // Gives all alarm types the same values, so tests can check any entry against the same
    // numbers. `sound` must fit into SoundFile with its terminating zero, as strcpy checks no
    // length.
    static std::unique_ptr<AlarmSettings> settingsWith(std::uint8_t enable, const char* sound)
    {
        auto settings = std::make_unique<AlarmSettings>();
        for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
            AlarmTypeEntry& entry = settings->Entries[type];
            entry.Type = type;
            entry.Enable = enable;
            entry.Sound = 1;
            entry.MaxWnd = 4;
            entry.ShowTime = 30;
            std::strcpy(entry.SoundFile, sound);
        }
        return settings;
    }

    HostRecorder host;
};

TEST_F(AlarmSettingsApiTest, AWindowsSettingsAreStoredForItsCameraAndReadBackInPart)
{
    auto set = settingsWith(1, "/sounds/door.wav");
    set->DevID = 999; // the window's camera wins
    ASSERT_EQ(Tarn_Client_SetAlarmSettings(kWindow, set.get()), 1);
    // The set call writes the camera it resolved back into the caller's structure: 999 has become
    // 41.
    EXPECT_EQ(set->DevID, kDevice);
    EXPECT_EQ(set->Channel, kChannel);

    // Filled with the opposite Enable and another sound, so the values expected below can only
    // come from the store.
    auto got = settingsWith(0, "");
    for (auto& entry : got->Entries)
        entry.ShowTime = 7; // not read: stays the caller's
    ASSERT_EQ(Tarn_Client_GetAlarmSettings(kWindow, got.get()), 1);
    EXPECT_EQ(got->DevID, kDevice);
    EXPECT_EQ(got->Channel, kChannel);
    for (const auto& entry : got->Entries) {
        EXPECT_EQ(entry.Enable, 1);
        EXPECT_EQ(entry.MaxWnd, 4);
        EXPECT_STREQ(entry.SoundFile, "/sounds/door.wav");
        EXPECT_EQ(entry.ShowTime, 7);
    }

    // The same camera by device and channel, and a second set updates it.
    auto byChannel = std::make_unique<AlarmSettings>();
    // Unlike the read by window, this one also returns ShowTime: the structure starts zeroed, and
    // 30 is what the first set stored.
    ASSERT_EQ(Tarn_Client_GetDeviceAlarmSettingConfig(kDevice, kChannel, byChannel.get()), 1);
    EXPECT_EQ(byChannel->Entries[5].ShowTime, 30);
    auto changed = settingsWith(0, "");
    ASSERT_EQ(Tarn_Client_SetDeviceAlarmSettingConfig(kDevice, kChannel, changed.get()), 1);
    ASSERT_EQ(Tarn_Client_GetAlarmSettings(kWindow, got.get()), 1);
    // Stored by device and channel, read by window: both ways lead to the same record.
    EXPECT_EQ(got->Entries[0].Enable, 0);
}

// The codes differ by direction. A set answers -1 for an unusable window or null settings; a get
// answers -2 for those and keeps -1 for a camera that has nothing stored.
TEST_F(AlarmSettingsApiTest, MissingWindowsRecordsAndSettingsHaveTheirCodes)
{
    constexpr int kPlaybackWindow = 300;
    auto settings = settingsWith(1, "");
    EXPECT_EQ(Tarn_Client_SetAlarmSettings(kPlaybackWindow, settings.get()), -1);
    EXPECT_EQ(Tarn_Client_SetAlarmSettings(kWindow, nullptr), -1);
    EXPECT_EQ(Tarn_Client_GetAlarmSettings(kPlaybackWindow, settings.get()), -2);
    EXPECT_EQ(Tarn_Client_GetAlarmSettings(kWindow, nullptr), -2);
    // Relies on the set calls above having failed: had one of them stored a record for this
    // camera, the read would succeed.
    EXPECT_EQ(Tarn_Client_GetAlarmSettings(kWindow, settings.get()), -1) << "nothing stored for the camera";
    EXPECT_EQ(Tarn_Client_GetDeviceAlarmSettingConfig(kDevice, kChannel, nullptr), -2);
    EXPECT_EQ(Tarn_Client_SetDeviceAlarmSettingConfig(kDevice, kChannel, nullptr), -1);
}

} // namespace
} // namespace tarn::test
