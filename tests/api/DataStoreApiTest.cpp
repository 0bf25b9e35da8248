// The data store as a host reaches it through the exported functions: what a
// change of user keeps, what a failed removal keeps, the default group, the
// device walk after a load and the defaults of a channel never set.
#include "../storage/StoreTestSupport.h"
#include "FolderSettings.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using tarn::test::folder;
using tarn::test::HostMessage;
using tarn::test::HostRecorder;
using tarn::test::setFolder;

namespace {

// Calls the exported user, group, device, alarm and record-plan functions with the administrator
// logged in, and checks them by return value, by reading back, and by querying the user's database
// files. A login loads that user's data anew, so going to bob and back to admin is how these tests
// tell what was saved from what was only in memory. The login helper waits for its own load by
// counting messages, which lets a test change users as often as it needs.
constexpr int kAllRights = 65535;
constexpr int kMotion = 2; // alarm type "Motion Detect"

// SetUp starts the library and logs the administrator in, so a test body begins with that user's
// data loaded and every further user has to be added first.
class DataStoreApi : public tarn::test::AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // Written before Tarn_Client_Init, so that the library finds the setting when it starts.
        QSettings(appDir() + "/config.ini", QSettings::IniFormat).setValue("Local/autoConnectDevice", false);
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
        login("admin", "qorvu");
    }

    void TearDown() override
    {
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    // Logs the user in and waits until that user's data is read.
    void login(const char* name, const char* password)
    {
        // The count is taken before the login. Taken afterwards, it could already include this
        // load, and the wait would then look for one that never comes.
        const std::size_t before = loads();
        ASSERT_EQ(Tarn_Client_UserLogin(name, password, Tarn_Login_Local, nullptr), 1) << name;
        ASSERT_TRUE(tarn::test::waitFor([&] { return loads() > before; })) << name;
    }

    std::size_t loads() const
    {
        // Compared as a whole message through HostMessage's ==, so the parameters must be -1 and
        // the texts empty, not just the type and code right.
        const HostMessage read{TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1, -1, -1, {}, {}, 0};
        // One local copy supplies both ends of the range while the callback may go on recording.
        const std::vector<HostMessage> messages = host.messages();
        return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), read));
    }

    long addDevice(const char* name, const char* address)
    {
        return Tarn_Client_AddDeviceByIP(address, 34567, nullptr, "pw", 0, name, 0, 0, 2, 1);
    }

    // Runs `add` on four host threads at once, in `rounds` rounds, and
    // returns each round's results.
    static std::vector<std::array<long, 4>> addAtOnce(int rounds, const std::function<long(int, int)>& add)
    {
        // Sized in full before the threads start. Each thread writes only its own slot of a round,
        // so the writes need no lock and nothing is moved under them.
        std::vector<std::array<long, 4>> results(static_cast<std::size_t>(rounds));
        // The four threads meet here at the start of every round, so their calls run as close
        // together as possible and no thread gets a round ahead.
        std::barrier start(4);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            // The thread number is captured by value because the loop goes on changing it. The
            // rest is captured by reference, which holds because the threads are joined before
            // this function returns.
            threads.emplace_back([&, thread] {
                for (int round = 0; round < rounds; ++round) {
                    start.arrive_and_wait();
                    results[static_cast<std::size_t>(round)][static_cast<std::size_t>(thread)]
                        = add(round, thread);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return results;
    }

    QString userDatabase(const char* user, const char* file) const
    {
        return appDir() + "/data/users/" + user + "/" + file;
    }

    // Its address is handed to Tarn_Client_Init, so it must live until TearDown has stopped the
    // library.
    HostRecorder host;
};

} // namespace

// Walks through four states: admin's folders set, bob's defaults, one folder set for bob, and bob
// renamed. After a change of user the getters must give the folders of the user now logged in,
// never those of the one before.
TEST_F(DataStoreApi, RecordFoldersTheHostSetStayWithTheirUserThroughAChangeOfUserAndARename)
{
    const std::string base = appDir().toStdString();
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", kAllRights), 1);
    setFolder(Tarn_Client_RecordPath, base + "/admin-records");
    setFolder(Tarn_Client_AlarmRecordPath, base + "/admin-alarms");

    login("bob", "b1");
    // Bob has set nothing yet, so his folders are the defaults below his own data folder, although
    // admin's were changed a moment ago.
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/data/users/bob/records");
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/data/users/bob/AlarmRecord");
    setFolder(Tarn_Client_RecordPath, base + "/bob-records");

    login("admin", "qorvu");
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/admin-records");
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/admin-alarms");

    login("bob", "b1");
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/bob-records");
    setFolder(Tarn_Client_AlarmRecordPath, base + "/bob-alarms");
    // The rename happens while bob is logged in, so the getters must keep their answers without a
    // new load.
    ASSERT_EQ(Tarn_Client_EditUser("bob", "robert", "b1", kAllRights), 1);
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/bob-records");
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/bob-alarms") << "the rename keeps what was set";
    // Leaving and returning under the new name shows that the folder was also saved for the
    // renamed user.
    login("admin", "qorvu");
    login("robert", "b1");
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/bob-alarms");
}

// Forces a failure inside the database to check that a removal is all or nothing: the device, its
// alarm settings and the list after a reload must be as they were.
TEST_F(DataStoreApi, ARemovalTheStoreRefusesFailsAndKeepsTheDeviceWithItsAlarmSettings)
{
    const long gate = addDevice("gate", "10.1.0.1");
    ASSERT_GT(gate, 0);
    AlarmSettings settings{};
    // The settings are read first and one field is changed, so the rest of the record written back
    // is what the library itself supplied.
    ASSERT_EQ(Tarn_Client_GetDeviceAlarmSettingConfig(gate, 0, &settings), 1);
    settings.Entries[kMotion].RecordTime = 77;
    ASSERT_EQ(Tarn_Client_SetDeviceAlarmSettingConfig(gate, 0, &settings), 1);
    // The database itself refuses to delete the row.
    const QString devices = userDatabase("admin", "devices.db");
    // A trigger belongs to the database file, so it also stops a DELETE made through the library's
    // own connection.
    tarn::test::sqlite3(
        devices, "CREATE TRIGGER keep BEFORE DELETE ON Devices BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    // Confirms that the trigger exists; without it the removal below would be tested against an
    // ordinary database.
    ASSERT_EQ(tarn::test::sqlite3(devices, "SELECT name FROM sqlite_master WHERE type='trigger';"), "keep");

    EXPECT_EQ(Tarn_Client_RemoveDevice(gate), -3);
    Tarn_DeviceInfo kept{};
    EXPECT_EQ(Tarn_Client_GetDeviceInfo(gate, &kept), 1);
    EXPECT_STREQ(kept.Name, "gate");
    AlarmSettings after{};
    ASSERT_EQ(Tarn_Client_GetDeviceAlarmSettingConfig(gate, 0, &after), 1);
    EXPECT_EQ(after.Entries[kMotion].RecordTime, 77) << "the alarm settings are kept";
    // Bob is needed only so that admin can log in again and have the list read from disk.
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", kAllRights), 1);
    login("bob", "b1");
    login("admin", "qorvu");
    EXPECT_EQ(Tarn_Client_GetDeviceInfo(gate, &kept), 1) << "the list after a load holds it as before";

    // With the trigger gone the same call succeeds, which shows that the refusal came from the
    // database and not from the device's state.
    tarn::test::sqlite3(devices, "DROP TRIGGER keep;");
    EXPECT_EQ(Tarn_Client_RemoveDevice(gate), 0);
    EXPECT_EQ(Tarn_Client_GetDeviceInfo(gate, &kept), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);
}

TEST_F(DataStoreApi, TheDefaultGroupTakesANewNameThoughItHasNoRow)
{
    ASSERT_EQ(Tarn_Client_EditGroup(0, "All cameras"), 1);
    Tarn_DeviceGroupInfo group{};
    ASSERT_EQ(Tarn_Client_GetGroupInfo(0, &group), 1);
    EXPECT_STREQ(group.Name, "All cameras");
    // An id that belongs to no group gives 0, so group 0 is a special case and not a sign that
    // unknown ids are accepted.
    EXPECT_EQ(Tarn_Client_EditGroup(77, "nowhere"), 0);
}

TEST_F(DataStoreApi, AWalkAfterALoadStartsFromTheFirstDevice)
{
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", kAllRights), 1);
    const long first = addDevice("a", "10.1.0.1");
    const long second = addDevice("b", "10.1.0.2");
    ASSERT_GT(addDevice("c", "10.1.0.3"), 0);
    Tarn_DeviceInfo device{};
    // The empty body is intended: the loop only moves the walk past the last device, so that the
    // load has a finished walk to set back.
    for (int more = Tarn_Client_GetFirstDevice(&device); more == 1;
         more = Tarn_Client_GetNextDevice(&device)) { }
    ASSERT_EQ(Tarn_Client_GetNextDevice(&device), 0) << "the walk is at its end";

    login("bob", "b1");
    login("admin", "qorvu");
    // GetNextDevice is called without GetFirstDevice. It returns the second device because the
    // load has already put the walk on the first.
    ASSERT_EQ(Tarn_Client_GetNextDevice(&device), 1);
    EXPECT_EQ(static_cast<long>(device.ID), second) << "the load set the walk on device " << first;
}

TEST_F(DataStoreApi, AChannelNeverSetGetsTheDefaultsAndKeepsTheCallersSpare)
{
    const long gate = addDevice("gate", "10.1.0.1");
    AlarmSettings settings{};
    // Gives every entry a different mark, such as 1002 for type 2, so a Spare that was cleared or
    // copied from another entry would show.
    for (int type = 0; type < kTarnAlarmTypeCount; ++type)
        settings.Entries[type].Spare = 1000 + type;
    ASSERT_EQ(Tarn_Client_GetDeviceAlarmSettingConfig(gate, 5, &settings), 1);
    EXPECT_EQ(settings.DevID, gate);
    EXPECT_EQ(settings.Channel, 5);
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        const AlarmTypeEntry& entry = settings.Entries[type];
        EXPECT_EQ(entry.Spare, 1000 + type) << "type " << type;
        EXPECT_EQ(entry.Type, type);
        EXPECT_EQ(entry.Enable, 1);
        EXPECT_EQ(entry.ShowTime, 20);
        EXPECT_EQ(entry._nEndTime, 86399);
    }
}

TEST_F(DataStoreApi, RecordFoldersSetWhileTheLoadRunsAreKeptAndSavedForThatUser)
{
    const std::string base = appDir().toStdString();
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", kAllRights), 1);
    const std::size_t before = loads();
    // Calls the login directly because the helper would wait for the load to end, and the folders
    // are to be set while it may still be running.
    ASSERT_EQ(Tarn_Client_UserLogin("bob", "b1", Tarn_Login_Local, nullptr), 1);
    setFolder(Tarn_Client_RecordPath, base + "/bob-records");
    setFolder(Tarn_Client_AlarmRecordPath, base + "/bob-alarms");
    ASSERT_TRUE(tarn::test::waitFor([&] { return loads() > before; }));
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/bob-records") << "the load keeps what the host set";
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/bob-alarms");

    // The values above could still come from memory. Another user's load in between means that
    // these must come from what was saved.
    login("admin", "qorvu");
    login("bob", "b1");
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/bob-records") << "saved into bob's file";
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/bob-alarms");
}

// Four threads compete for the same name in each round. Exactly one may get an id and the other
// three must get the error for a taken name, which shows that the check and the insert act as one
// step.
TEST_F(DataStoreApi, OneNameAddedFromFourThreadsAtOnceIsTakenOnce)
{
    constexpr int kRounds = 10;
    const auto groups = addAtOnce(kRounds,
        [](int round, int) { return Tarn_Client_AddGroup(("group " + std::to_string(round)).c_str()); });
    const auto devices = addAtOnce(kRounds, [](int round, int thread) {
        const std::string address = "10.2." + std::to_string(round) + "." + std::to_string(thread + 1);
        return Tarn_Client_AddDeviceByIP(address.c_str(), 34567, nullptr, "pw", 0,
            ("camera " + std::to_string(round)).c_str(), 0, 0, 2, Tarn_AddDevice_Checked);
    });
    for (int round = 0; round < kRounds; ++round) {
        const auto& g = groups[static_cast<std::size_t>(round)];
        EXPECT_EQ(std::count_if(g.begin(), g.end(), [](long id) { return id > 0; }), 1) << "round " << round;
        // A taken group name is reported as a parameter error, whereas devices have an error code
        // of their own for it.
        EXPECT_EQ(std::count(g.begin(), g.end(), TARN_CLIENT_ERROR_PARAM), 3) << "round " << round;
        const auto& d = devices[static_cast<std::size_t>(round)];
        EXPECT_EQ(std::count_if(d.begin(), d.end(), [](long id) { return id > 0; }), 1) << "round " << round;
        EXPECT_EQ(std::count(d.begin(), d.end(), TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST), 3)
            << "round " << round;
    }
    const QString devicesDb = userDatabase("admin", "devices.db");
    EXPECT_EQ(tarn::test::sqlite3(devicesDb, "SELECT count(*) FROM Groups;"), QString::number(kRounds));
    // Expects "10 10": as many different names as rows, so no name was stored twice and none was
    // lost.
    EXPECT_EQ(tarn::test::sqlite3(devicesDb, "SELECT count(DISTINCT Name) || ' ' || count(*) FROM Devices;"),
        QStringLiteral("%1 %1").arg(kRounds));
}

TEST_F(DataStoreApi, ADisabledFirstPlanLivesInMemoryUntilItIsEnabled)
{
    RecordPlanUnit plan{};
    plan.Wnd = 3;
    plan.Enable = false;
    plan.Begin = 8 * 3600;
    plan.End = 18 * 3600;
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
    RecordPlanUnit read{};
    EXPECT_EQ(Tarn_Client_GetRecordPlan(3, &read), 1);
    EXPECT_EQ(read.Begin, plan.Begin);
    const QString storage = userDatabase("admin", "storage.db");
    // The plan can be read back through the library, yet the table has no row, so it exists only
    // in memory at this point.
    EXPECT_EQ(tarn::test::sqlite3(storage, "SELECT count(*) FROM Plan;"), "0");
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", kAllRights), 1);
    login("bob", "b1");
    login("admin", "qorvu");
    EXPECT_EQ(Tarn_Client_GetRecordPlan(3, &read), -1) << "not kept past a load";

    // The load dropped the plan, so it is set again while disabled. The call that enables it then
    // has to turn a plan held only in memory into a stored row.
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
    plan.Enable = true;
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
    EXPECT_EQ(tarn::test::sqlite3(storage, "SELECT count(*) FROM Plan;"), "1");
    login("bob", "b1");
    login("admin", "qorvu");
    // The stored row survives the same change of user that lost the disabled plan.
    ASSERT_EQ(Tarn_Client_GetRecordPlan(3, &read), 1);
    EXPECT_TRUE(read.Enable);
}
