// The record plan's window actions, carried out by the live view of the
// running library on a simulated recorder.

#include "../decode/PictureReceiver.h"
#include "../storage/StoreTestSupport.h"
#include "HostRecorder.h"
#include "Simulator.h"
#include "TarnClient.h"
#include "storage/RecordPlanManager.h"

#include <cstring>
#include <memory>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "plan-pass";
// Slots count from 1 and windows from 0, so slot 3 belongs to window 2.
constexpr int kSlot = 3; // recorded in window 2
constexpr int kWindow = kSlot - 1;

class RecordPlanWindowsTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        devsim::Options options;
        options.port = 0;
        options.password = kPassword;
        options.kind = devsim::DeviceKind::Recorder;
        options.channels = 2;
        m_recorder = std::make_unique<devsim::Simulator>(std::move(options), [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(m_recorder->start(error)) << error;
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        // The stored data must have been read before a device is added, so the login alone is not
        // enough.
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
        device = Tarn_Client_AddDeviceByIP("127.0.0.1", m_recorder->ports().at(0), "admin", kPassword, 0,
            "Store", 0, 0, 0, Tarn_AddDevice_CheckedLogin);
        ASSERT_GT(device, 0);
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > 0; }, 15s));
        // The window exists but shows nothing yet; each test opens it with the channel it needs.
        ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    }
    void TearDown() override
    {
        // The plan manager is a singleton and is not owned by the fixture, so each test gives it
        // up here, while the library it works on is still running.
        CRecordPlanManager::Uninstance();
        Tarn_Client_UnInit();
        m_recorder.reset();
        AppDirTest::TearDown();
    }

    // A negative `window` counts the message for all windows. Otherwise p3, which holds the window
    // number in window messages, must match.
    std::size_t count(int type, int code, int window = -1) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code && (window < 0 || m.p3 == window);
        return n;
    }
    // A plan entry for the test's device in slot 3. The tests vary one field at a time, so the
    // action that follows has one cause.
    tagTarn_RecordPlanDevice slot(int channel) const
    {
        tagTarn_RecordPlanDevice record{};
        record.ID = kSlot;
        record.DeviceID = device;
        record.RecordChannel = channel;
        return record;
    }
    // Only the last call counts. A window that was closed and opened again has later calls after
    // the mark, so it is not taken as stopped.
    bool stopped() const
    {
        const std::vector<SlotCall> calls = receiver.calls();
        return !calls.empty() && calls.back().isMark(0);
    }
    // Stays -1 when the call fills in no channel, which matches no real channel.
    int shownChannel() const
    {
        long shown = 0;
        int channel = -1;
        Tarn_Client_GetWndChannelInfo(kWindow, &shown, &channel);
        return channel;
    }

    HostRecorder host;
    PictureReceiver receiver;
    long device = 0;

private:
    std::unique_ptr<devsim::Simulator> m_recorder;
};

TEST_F(RecordPlanWindowsTest, ASlotMovedToAnotherChannelReopensItsWindowOnIt)
{
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 1, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() > 0; }, 15s));

    tagTarn_RecordPlanDevice old = slot(0);
    tagTarn_RecordPlanDevice now = slot(1);
    // Slot and device are the same in both records and only the channel goes from 0 to 1, which
    // has to reopen the window rather than close it.
    CRecordPlanManager::Instance()->DealDevicesInfoByReadAllAgain(&old, &now);
    // StartPreview accounts for the first opening, so the reopening is the second; waiting for one
    // would succeed at once.
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_OPENED, kWindow) == 2; }, 15s));
    EXPECT_EQ(shownChannel(), 1);
    // The count already includes pictures of channel 0, so only a rise from here shows that
    // pictures still arrive after the change.
    const std::size_t before = receiver.pictureCount();
    EXPECT_TRUE(waitFor([&] { return receiver.pictureCount() > before; }));

    // Another device in the slot closes the window.
    tagTarn_RecordPlanDevice other = slot(1);
    // The channel stays 1, so the device ID alone makes the difference. No device was added under
    // this ID.
    other.DeviceID = device + 1;
    CRecordPlanManager::Instance()->DealDevicesInfoByReadAllAgain(&now, &other);
    EXPECT_TRUE(waitFor([&] { return stopped(); }));
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kWindow), 0);
}

TEST_F(RecordPlanWindowsTest, TakingOverTheStagedSlotsClosesLeftDevicesAndReloadsTheDeviceList)
{
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 1, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() > 0; }, 15s));
    // Slots 1 to 3 are planned, none is staged: every planned device leaves.
    for (const int channel : {5, 6, 0}) {
        // Entries with ID 0 take the free slots in turn. Channels 5 and 6 fill slots 1 and 2, so
        // channel 0, the one on show, lands in slot 3 and thus in window 2.
        tagTarn_RecordPlanDevice planned = slot(channel);
        planned.ID = 0;
        ASSERT_TRUE(CRecordPlanManager::Instance()->insertDevice(&planned));
    }
    // Confirms that order. If channel 0 were in another slot, the window closed below would not be
    // the one under test.
    ASSERT_EQ(
        CRecordPlanManager::Instance()->isDeviceChannelNeedRecordByDeviceIDandChannel(device, 0, 1), kSlot);

    // Another process renamed the device in the stored list.
    const QString devices = appDir() + QStringLiteral("/data/users/admin/devices.db");
    // changes() gives the number of rows updated. "1" proves that the edit reached the one stored
    // device, so a missing new name later cannot come from a failed update.
    ASSERT_EQ(sqlite3(devices, QStringLiteral("UPDATE Devices SET Name='Renamed'; SELECT changes();")), "1");

    CRecordPlanManager::Instance()->DealDevicesAboutLoginAndLogout();
    // Slot 3 is among those that leave, so its window gets the closing mark.
    EXPECT_TRUE(waitFor([&] { return stopped(); }));
    Tarn_DeviceInfo info{};
    ASSERT_EQ(Tarn_Client_GetDeviceInfo(device, &info), 1);
    // The device was added as "Store" and renamed only in the database, so this name can only come
    // from reading the list again.
    EXPECT_STREQ(info.Name, "Renamed");
}

} // namespace
} // namespace tarn::test
