/*
 * Checks the device and group store on three levels: the rows in devices.db, the cached records
 * that callers hold by pointer, and what a second store loads from the same folder. Much of it
 * concerns those pointers, which have to stay readable after a removal, a reload or a change of
 * user. A cloud account, chosen through the static m_deviceSource, keeps its devices in memory.
 * The threaded tests share one store, to show that edits, copies and logins do not overwrite each
 * other and that a thread's database connection follows the store to a new folder.
 */
#include "storage/DeviceStore.h"
#include "StoreTestSupport.h"
#include "TarnUser.h"
#include "storage/StoreErrors.h"

#include "Global/PasswordRoutines.h"

#include <QFileInfo>

#include <QRegularExpression>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

// Gives a device with all fields the tests compare already filled. The fixed CloudID and MAC
// together make the key used by the lookup test, so all devices built here share that key.
Tarn_DeviceInfo newDevice(const char* name, const char* address = "10.0.0.5")
{
    Tarn_DeviceInfo device{};
    device.Port = kTarnDefaultDevicePort;
    device.DeviceType = kTarnDefaultDeviceType;
    setText(device.UserName, kTarnDefaultDeviceUser);
    setText(device.Name, name);
    setText(device.Address, address);
    setText(device.CloudID, "SN0001");
    setText(device.MAC, "00:11:22:33:44:55");
    device.AnalogChan = 4;
    device.Vendor = 8;
    return device;
}

class DeviceStoreTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        CDeviceInfoManager::m_deviceSource = Account_Local;
        ASSERT_TRUE(store.reopen(userDir()));
    }
    // The account source and the error reporter are not part of the store object and would carry
    // over into the next test.
    void TearDown() override
    {
        CDeviceInfoManager::m_deviceSource = Account_Local;
        // One test installs a reporter that refers to a local list, which is gone by the time the
        // next test runs.
        tarn::storage::setStoreErrorReporter(nullptr);
        UserFolderTest::TearDown();
    }
    QString db() const { return dbPath("devices.db"); }

    CDeviceInfoManager store;
};

TEST_F(DeviceStoreTest, AddedDeviceIsCachedAndFoundAgainByANewStore)
{
    Tarn_DeviceInfo device = newDevice("gate");
    ASSERT_TRUE(store.insertDevice(&device, true));
    EXPECT_EQ(device.ID, 1);
    Tarn_DeviceInfo* cached = store.getDeviceInfo(1);
    ASSERT_NE(cached, nullptr);
    // The store caches a record of its own, so the caller's device may go out of scope after the
    // insert; only the new id is written back into it.
    EXPECT_NE(cached, &device);
    EXPECT_EQ(cached->UseCount, 1);
    EXPECT_NE(cached->StatusBlock, nullptr);
    EXPECT_EQ(tarn::test::fileMode(db()), 0600u);

    CDeviceInfoManager later;
    ASSERT_TRUE(later.reopen(userDir()));
    ASSERT_TRUE(later.readAllDevicesFromDB());
    Tarn_DeviceInfo* loaded = later.getDeviceInfo(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->Name, "gate");
    EXPECT_STREQ(loaded->Address, "10.0.0.5");
    EXPECT_STREQ(loaded->UserName, "admin");
    EXPECT_EQ(loaded->Port, 34567);
    EXPECT_EQ(loaded->AnalogChan, 4);
    EXPECT_EQ(loaded->Vendor, 8);
    // The use count belongs to the cached record and not to the row: it is 1 after an insert with
    // caching and 0 after a load.
    EXPECT_EQ(loaded->UseCount, 0);
    EXPECT_EQ(sqlite3(db(), "SELECT ID, Name, Address, Port FROM Devices;"), "1|gate|10.0.0.5|34567");
}

TEST_F(DeviceStoreTest, PasswordIsStoredEncipheredAndReadBackBoundedByItsField)
{
    Tarn_DeviceInfo device = newDevice("cam");
    setText(device.Password, "s3cret");
    ASSERT_TRUE(store.insertDevice(&device, true));
    const QString stored = sqlite3(db(), "SELECT Password FROM Devices;");
    // Blowfish works on blocks of 8 bytes. The 6 characters of "s3cret" fit into one block, which
    // is 16 hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{16}$").match(stored).hasMatch()) << stored.toStdString();

    Tarn_DeviceInfo longer = newDevice("long");
    ASSERT_TRUE(store.insertDevice(&longer, true));
    // 100 characters take at least 13 blocks of 8 bytes, so 208 hex digits, which fit into 256
    // with the closing zero. The text goes in by SQL because the device's own field is too short
    // to hold it.
    char tooLong[256] = {};
    ASSERT_TRUE(BlowfishEncrypt(std::string(100, 'x').c_str(), tooLong, true));
    sqlite3(db(), QString("UPDATE Devices SET Password='%1' WHERE ID=2;").arg(tooLong));

    ASSERT_TRUE(store.readAllDevicesFromDB());
    EXPECT_STREQ(store.getDeviceInfo(1)->Password, "s3cret");
    // The load gives an empty password in this case, because a shortened one would look valid and
    // still be wrong.
    EXPECT_STREQ(store.getDeviceInfo(2)->Password, "") << "a clear text longer than the field is not cut";
}

TEST_F(DeviceStoreTest, EmptyTextsAreStoredAsTextsNotNull)
{
    Tarn_DeviceInfo device = newDevice("");
    setText(device.UserName, "");
    ASSERT_TRUE(store.insertDevice(&device, false)) << "Name and UserName are NOT NULL";
    // typeof tells an empty text from NULL, which the value alone may not show.
    EXPECT_EQ(sqlite3(db(), "SELECT typeof(Name), typeof(UserName) FROM Devices;"), "text|text");
}

TEST_F(DeviceStoreTest, ReloadRefreshesCachedRecordsInPlaceAndDropsThoseWithoutRow)
{
    Tarn_DeviceInfo first = newDevice("first");
    Tarn_DeviceInfo second = newDevice("second");
    ASSERT_TRUE(store.insertDevice(&first, true));
    ASSERT_TRUE(store.insertDevice(&second, true));
    // Both pointers are taken before the reload, as a caller that keeps a record would have them.
    // The reload must therefore write into the same object and not put a new one in its place.
    Tarn_DeviceInfo* kept = store.getDeviceInfo(first.ID);
    Tarn_DeviceInfo* dropped = store.getDeviceInfo(second.ID);
    // 77 is only a mark: the reload takes its values from the row, and this one has to outlast it.
    kept->LoginID = 77;

    sqlite3(db(), "UPDATE Devices SET Name='renamed' WHERE ID=1; DELETE FROM Devices WHERE ID=2;");
    ASSERT_TRUE(store.readAllDevicesFromDB());

    EXPECT_EQ(store.getDeviceInfo(1), kept);
    EXPECT_EQ(kept->LoginID, 77) << "a reload keeps the login handle";
    EXPECT_STREQ(kept->Name, "renamed");
    EXPECT_EQ(store.getDeviceInfo(2), nullptr);
    // The dropped record can no longer be found by its id, but it is marked as removed and not
    // freed, so whoever still holds the pointer can read it and see the mark.
    EXPECT_EQ(dropped->Removed, 1);
    EXPECT_STREQ(dropped->Name, "second") << "a dropped record stays readable";
}

TEST_F(DeviceStoreTest, RemovalLowersTheUseCounterAndKeepsTheRecordReadable)
{
    Tarn_DeviceInfo device = newDevice("cam");
    ASSERT_TRUE(store.insertDevice(&device, true));
    Tarn_DeviceInfo* held = store.getDeviceInfo(device.ID);
    // Stands for two holders besides the store. Removal gives up only the store's own use, 3 to 2,
    // and the status block has to stay while the others remain.
    held->UseCount = 3;
    ASSERT_TRUE(store.removeDevice(device.ID));
    EXPECT_EQ(held->UseCount, 2);
    EXPECT_EQ(held->Removed, 1);
    EXPECT_NE(held->StatusBlock, nullptr) << "another holder still uses it";
    EXPECT_EQ(store.deviceCount(), 0);
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Devices;"), "0");
    // An id without a row is no error: the device is absent afterwards, as asked.
    EXPECT_TRUE(store.removeDevice(99));
}

TEST_F(DeviceStoreTest, FailedStatementsReportFailureAndLeaveTheCache)
{
    Tarn_DeviceInfo device = newDevice("cam");
    Tarn_DeviceGroupInfo group{};
    setText(group.Name, "floor 1");
    ASSERT_TRUE(store.insertDevice(&device, true));
    ASSERT_TRUE(store.insertGroup(&group));
    // Without the tables each following statement fails. The cache may change only after its
    // statement has succeeded, otherwise it would show a state that the file does not have.
    sqlite3(db(), "DROP TABLE Devices; DROP TABLE Groups;");

    EXPECT_FALSE(store.removeDevice(device.ID));
    EXPECT_NE(store.getDeviceInfo(device.ID), nullptr);
    EXPECT_FALSE(store.removeGroup(group.ID));
    EXPECT_NE(store.getGroupInfo(group.ID), nullptr);
    Tarn_DeviceInfo changed = device;
    setText(changed.Name, "changed");
    EXPECT_FALSE(store.updateDevice(&changed));
    // updateDevice was given a copy named "changed"; the cached record must still carry the old
    // name.
    EXPECT_STREQ(store.getDeviceInfo(device.ID)->Name, "cam");
    EXPECT_FALSE(store.readAllDevicesFromDB());
    EXPECT_EQ(store.deviceCount(), 1);
}

TEST_F(DeviceStoreTest, GroupsStartWithTheDefaultGroupWhichCannotBeRemoved)
{
    ASSERT_TRUE(store.readAllGroupsFromDB());
    ASSERT_EQ(store.groupCount(), 1);
    // The default group has the id 0 and is there before anything has been inserted.
    EXPECT_STREQ(store.getGroupInfo(0)->Name, "Default Group");
    EXPECT_FALSE(store.removeGroup(0));

    Tarn_DeviceGroupInfo group{};
    setText(group.Name, "yard");
    ASSERT_TRUE(store.insertGroup(&group));
    EXPECT_EQ(group.ID, 1);
    setText(group.Name, "front yard");
    EXPECT_TRUE(store.updateGroup(group.ID, &group));
    // Unlike the removal of an unknown device, changing an unknown group reports failure.
    EXPECT_FALSE(store.updateGroup(42, &group));
    // Only group 1 is in the table: the default group is supplied by the store and has no row.
    EXPECT_EQ(sqlite3(db(), "SELECT * FROM Groups;"), "1|front yard");
    EXPECT_TRUE(store.removeGroup(group.ID));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Groups;"), "0");
}

TEST_F(DeviceStoreTest, CloudAccountKeepsDevicesInMemoryWithFreeIds)
{
    CDeviceInfoManager::m_deviceSource = Account_Cloud;
    // The store was opened by SetUp for a local account, so it is opened again after the source
    // has changed.
    ASSERT_TRUE(store.reopen(userDir()));
    Tarn_DeviceInfo a = newDevice("a"), b = newDevice("b"), c = newDevice("c");
    ASSERT_TRUE(store.insertDevice(&a, true));
    ASSERT_TRUE(store.insertDevice(&b, true));
    // This makes the gap: a was 1 and b is 2, so one device is left and count + 1 gives 2, which b
    // still has. The search goes on to 3.
    ASSERT_TRUE(store.removeDevice(a.ID));
    ASSERT_TRUE(store.insertDevice(&c, true));
    EXPECT_EQ(c.ID, 3) << "count + 1 is taken by b, so the next free id";
    Tarn_DeviceGroupInfo group{};
    ASSERT_TRUE(store.insertGroup(&group));
    // The first group gets 2 here, where a local account gives it 1.
    EXPECT_EQ(group.ID, 2);
    Tarn_DeviceInfo probe{};
    EXPECT_EQ(store.selectDevice(c.ID, &probe), 0);
    EXPECT_EQ(store.selectDevice(c.ID, nullptr), -1);
}

TEST_F(DeviceStoreTest, LookupBySerialAndMacNeedsBothParts)
{
    Tarn_DeviceInfo device = newDevice("cam");
    ASSERT_TRUE(store.insertDevice(&device, true));
    struct Case {
        const char* key;
        bool found;
    };
    // The key is CloudID, an underscore and the MAC: 6 + 1 + 17 = 24 characters. With " trailing"
    // it has 33 and is still accepted; the last case has 40 and is refused for its length,
    // although it starts with a good key.
    const Case cases[] = {
        {"SN0001_00:11:22:33:44:55", true}, {"SN0001_00:11:22:33:44:55 trailing", true}, {"SN0001", false},
        {"SN0001_", false}, {"_00:11:22:33:44:55", false},
        {"SN0001_00:11:22:33:44:55_and_more_text_x", false}, // longer than 38
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.getDeviceInfoByID(c.key) != nullptr, c.found) << c.key;
}

TEST_F(DeviceStoreTest, WalksSurviveRemovalOfTheEntryUnderTheCursor)
{
    for (const char* name : {"a", "b", "c"}) {
        Tarn_DeviceInfo device = newDevice(name);
        ASSERT_TRUE(store.insertDevice(&device, true));
    }
    EXPECT_STREQ(store.GetFirstDevInfo()->Name, "a");
    // The walk keeps its place inside the store. After "a" the next entry is device 2, "b";
    // removing it must move the walk on to "c" and not leave it on a record that is no longer
    // listed.
    ASSERT_TRUE(store.removeDevice(2));
    EXPECT_STREQ(store.GetNextDevInfo()->Name, "c");
    EXPECT_EQ(store.GetNextDevInfo(), nullptr);
}

TEST_F(DeviceStoreTest, StoreThatCannotOpenReportsAndEveryWriteFails)
{
    QStringList reported;
    tarn::storage::setStoreErrorReporter([&](const QString& text) { reported << text; });
    EXPECT_FALSE(store.reopen(appDir() + "/missing/folder"));
    // One failed open gives one report, with the same text that openError() returns afterwards.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FALSE(reported.front().isEmpty());
    EXPECT_EQ(store.openError(), reported.front());
    Tarn_DeviceInfo device = newDevice("cam");
    // The store does not fall back to the folder SetUp had opened: after the failed reopen it
    // takes no device and lists no group, not even the default one.
    EXPECT_FALSE(store.insertDevice(&device, true));
    EXPECT_FALSE(store.readAllDevicesFromDB());
    EXPECT_EQ(store.groupCount(), 0);
}

TEST_F(DeviceStoreTest, ReopenOnAnotherFolderRetiresTheOldUsersDevices)
{
    Tarn_DeviceInfo device = newDevice("alice's");
    ASSERT_TRUE(store.insertDevice(&device, true));
    Tarn_DeviceInfo* old = store.getDeviceInfo(device.ID);
    const QString bob = appDir() + "/data/users/bob";
    ASSERT_TRUE(QDir().mkpath(bob));
    ASSERT_TRUE(store.reopen(bob));
    ASSERT_TRUE(store.readAllDevicesFromDB());
    EXPECT_EQ(store.deviceCount(), 0);
    // The pointer from the first user's session stays readable, and Removed tells its holder that
    // the device is no longer part of the store.
    EXPECT_EQ(old->Removed, 1);
    Tarn_DeviceInfo bobs = newDevice("bob's");
    ASSERT_TRUE(store.insertDevice(&bobs, true));
    EXPECT_EQ(sqlite3(bob + "/devices.db", "SELECT Name FROM Devices;"), "bob's");
    EXPECT_EQ(sqlite3(db(), "SELECT Name FROM Devices;"), "alice's");
}

TEST_F(DeviceStoreTest, AnEditFromAnOlderCopyKeepsWhatALoginWroteMeanwhile)
{
    Tarn_DeviceInfo device = newDevice("gate");
    ASSERT_TRUE(store.insertDevice(&device, true));
    const long id = static_cast<long>(device.ID);
    // This copy still has the login fields as they were before the login. If updateDevice took
    // over the whole struct, it would put them back and lose the handles 7 and 9, so it may take
    // over only what a user edits.
    Tarn_DeviceInfo edit = *store.copyOf(store.getDeviceInfo(id)); // taken before the login

    ASSERT_TRUE(store.changeDevice(id, [](Tarn_DeviceInfo& d) {
        d.LoginID = 7;
        d.SubLoginID[1] = 9;
        d.LastError = 1;
        d.DigitalChan = 2;
    }));
    setText(edit.Name, "front gate");
    setText(edit.Address, "10.0.0.6");
    ASSERT_TRUE(store.updateDevice(&edit));

    const Tarn_DeviceInfo cached = *store.copyOf(store.getDeviceInfo(id));
    EXPECT_STREQ(cached.Name, "front gate");
    EXPECT_STREQ(cached.Address, "10.0.0.6");
    EXPECT_EQ(cached.LoginID, 7) << "a login running meanwhile keeps its handle";
    EXPECT_EQ(cached.SubLoginID[1], 9);
    EXPECT_EQ(cached.LastError, 1);
    EXPECT_EQ(sqlite3(db(), "SELECT Name, Address FROM Devices;"), "front gate|10.0.0.6");
    // For an unknown id changeDevice returns false and does not call the function at all.
    EXPECT_FALSE(store.changeDevice(id + 1, [](Tarn_DeviceInfo&) { ADD_FAILURE() << "no such device"; }));
    EXPECT_FALSE(store.copyOf(nullptr));
}

// Under the thread sanitizer: field changes, edits and copies of one record
// from several threads all take the cache's lock.
TEST_F(DeviceStoreTest, ChangesEditsAndCopiesOfOneRecordTakeTurns)
{
    constexpr int kRounds = 200;
    Tarn_DeviceInfo device = newDevice("gate");
    ASSERT_TRUE(store.insertDevice(&device, true));
    const long id = static_cast<long>(device.ID);
    std::thread login([&] {
        for (int i = 1; i <= kRounds; ++i)
            store.changeDevice(id, [i](Tarn_DeviceInfo& d) { d.LoginID = i; });
    });
    std::thread reader([&] {
        for (int i = 0; i < kRounds; ++i)
            EXPECT_EQ(store.copyOf(store.getDeviceInfo(id))->ID, id);
    });
    for (int i = 0; i < kRounds / 10; ++i) {
        // Each edit starts from the copy made before the threads began, so its LoginID is older
        // than whatever the login thread has written by then.
        Tarn_DeviceInfo edit = device;
        setText(edit.Name, QString("gate %1").arg(i).toLocal8Bit().constData());
        EXPECT_TRUE(store.updateDevice(&edit));
    }
    login.join();
    reader.join();
    // The login thread ends by writing 200. Any other value would mean that an edit had written
    // its older LoginID over it.
    EXPECT_EQ(store.copyOf(store.getDeviceInfo(id))->LoginID, kRounds);
}

TEST_F(DeviceStoreTest, ManyThreadsWriteAndReadThroughTheirOwnConnections)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // The names run from t0-0 to t3-24 and none repeats, so counting distinct names in
                // the table shows both lost and doubled inserts.
                Tarn_DeviceInfo device = newDevice(QString("t%1-%2").arg(t).arg(i).toLocal8Bit().constData());
                EXPECT_TRUE(store.insertDevice(&device, true));
                EXPECT_NE(store.getDeviceInfo(device.ID), nullptr);
                EXPECT_TRUE(store.updateDevice(&device));
            }
            // A reload drops cached records that have no row. It runs here while other threads may
            // still be inserting, and a device added in between must not be dropped; the count of
            // 100 below checks that.
            EXPECT_TRUE(store.readAllDevicesFromDB());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(store.deviceCount(), kThreads * kPerThread);
    EXPECT_EQ(
        sqlite3(db(), "SELECT count(DISTINCT Name) FROM Devices;"), QString::number(kThreads * kPerThread));
}

TEST_F(DeviceStoreTest, AThreadsConnectionFollowsTheStoreToItsNewFolder)
{
    std::mutex mutex;
    std::condition_variable changed;
    // The step fixes the order between the threads: at 1 the worker has written to the first
    // folder, at 2 the store has moved and the worker may write again.
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock lock(mutex);
        // The condition is "at least", so a thread that arrives after the step was taken goes on
        // at once and does not wait for a signal that has already passed.
        changed.wait(lock, [&] { return step >= wanted; });
    };
    auto advance = [&] {
        std::lock_guard lock(mutex);
        ++step;
        changed.notify_all();
    };
    std::thread worker([&] {
        Tarn_DeviceInfo before = newDevice("before");
        EXPECT_TRUE(store.insertDevice(&before, true));
        advance();
        waitFor(2);
        Tarn_DeviceInfo after = newDevice("after");
        // This is the same thread that wrote "before", so its connection was opened on the first
        // folder. The insert must still land in the new one.
        EXPECT_TRUE(store.insertDevice(&after, true));
    });
    waitFor(1);
    const QString bob = appDir() + "/data/users/bob";
    ASSERT_TRUE(QDir().mkpath(bob));
    ASSERT_TRUE(store.reopen(bob));
    advance();
    worker.join();
    EXPECT_EQ(sqlite3(db(), "SELECT Name FROM Devices;"), "before");
    EXPECT_EQ(sqlite3(bob + "/devices.db", "SELECT Name FROM Devices;"), "after");
}

} // namespace
