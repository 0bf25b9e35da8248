#include "DataStoreFixture.h"

#include "Global/AppThread.h"
#include "TarnDeviceList.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarn::test;
using namespace std::chrono_literals;

TEST_F(DataStoreTest, AddRefusesKnownNamesAddressesAndSerialsAsTheModeSays)
{
    loginAs("admin");
    ASSERT_GT(add("gate", "10.0.0.5", 8000), 0);
    ASSERT_GT(add("yard", "10.0.0.5", 9000), 0);

    struct Case {
        const char* name;
        const char* address;
        int port;
        int mode;
        long result; // > 0: any new id
    } cases[] = {
        {"gate", "10.0.0.9", 34567, CDataCenter::AddChecked, TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST},
        {"gate", "10.0.0.9", 34567, CDataCenter::AddUnchecked, 1},
        // The second device of the address counts too.
        {"new", "10.0.0.5", 9000, CDataCenter::AddChecked, TARN_CLIENT_ERROR_DEVICE_IPHASEXIST},
        {"other-port", "10.0.0.5", 7000, CDataCenter::AddChecked, 1},
    };
    for (const Case& c : cases) {
        Tarn_DeviceInfo record = device(c.name, c.address, c.port);
        const long result = store().AddDevInfo(&record, c.mode);
        if (c.result > 0) {
            EXPECT_GT(result, 0) << c.name;
            EXPECT_EQ(record.ID, result);
        } else {
            EXPECT_EQ(result, c.result) << c.name;
            EXPECT_EQ(record.ID, -1);
        }
    }

    Tarn_DeviceInfo cloud = device("c1", "");
    tarn::storage::setField(cloud.CloudID, QByteArray("SN1"));
    cloud.LoginType = Tarn_LoginByCloudSerial;
    ASSERT_GT(store().AddDevInfo(&cloud, CDataCenter::AddUnchecked), 0);
    Tarn_DeviceInfo again = cloud;
    tarn::storage::setField(again.Name, QByteArray("c2"));
    EXPECT_EQ(store().AddDevInfo(&again, CDataCenter::AddUnchecked), TARN_CLIENT_ERROR_DEVICE_CLOUND_EXIST);
    again.LoginType = Tarn_LoginByUuid;
    EXPECT_GT(store().AddDevInfo(&again, CDataCenter::AddUnchecked), 0);

    Tarn_DeviceInfo lost = device("lost", "10.0.0.77");
    lost.GroupID = 7;
    lost.ID = 42;
    EXPECT_EQ(store().AddDevInfo(&lost, CDataCenter::AddChecked), TARN_CLIENT_ERROR_GROUP_NOTEXIST);
    EXPECT_EQ(lost.ID, 42);
}

TEST_F(DataStoreTest, NewDevicesAreQueuedForLoginByPingAndBoundToTheFirstIdleWindow)
{
    loginAs("admin");
    const long quiet = add("quiet", "10.0.0.1");
    EXPECT_TRUE(login->queued().empty()) << "Local/autoConnectDevice is off";

    CGlobalAppData::Instance()->GetPlayWndInfo(0)->SetPlayType(EnumPlayType::Live);
    Tarn_DeviceInfo forced = device("forced", "10.0.0.2");
    const long forcedId = store().AddDevInfo(&forced, CDataCenter::AddCheckedLogin);
    writeIni(appConfig(), {{"Local/autoConnectDevice", true}});
    tarn::setPingRunner([](const QString&, const QStringList&, int) { return 1; }); // unreachable
    const long away = add("away", "10.0.0.3");
    Tarn_DeviceInfo p2p = device("p2p", "");
    p2p.LoginType = Tarn_LoginByCloudSerial;
    tarn::storage::setField(p2p.CloudID, QByteArray("SN9"));
    const long p2pId = store().AddDevInfo(&p2p, CDataCenter::AddChecked);

    const std::vector<std::string> expected{"first " + std::to_string(forcedId),
        "secondary " + std::to_string(away), "p2p " + std::to_string(p2pId)};
    EXPECT_EQ(login->queued(), expected);
    auto* app = CGlobalAppData::Instance();
    EXPECT_EQ(app->GetPlayWndInfo(0)->GetDeviceID(), 0u) << "a playing window is not idle";
    EXPECT_EQ(app->GetPlayWndInfo(1)->GetDeviceID(), static_cast<unsigned long>(forcedId));
    EXPECT_TRUE(app->GetPlayWndInfo(1)->IsReconnect());
    EXPECT_EQ(app->GetPlayWndInfo(2)->GetDeviceID(), static_cast<unsigned long>(away));
    EXPECT_EQ(app->GetPlayWndInfo(3)->GetDeviceID(), static_cast<unsigned long>(p2pId));
    EXPECT_NE(quiet, 0);
}

TEST_F(DataStoreTest, EditReportsTheChangeAndReconnectsOnlyWhenTheConnectionChanged)
{
    loginAs("admin");
    const long id = add("gate", "10.0.0.5");
    add("yard", "10.0.0.6");
    Tarn_DeviceInfo record = *store().GetDevcInfo(id);

    tarn::storage::setField(record.Name, QByteArray("yard"));
    EXPECT_EQ(store().EditDevInfo(id, &record), TARN_CLIENT_ERROR_PARAM);
    tarn::storage::setField(record.Name, QByteArray("nobody's"));
    EXPECT_EQ(store().EditDevInfo(999, &record), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);

    tarn::storage::setField(record.Name, QByteArray("front gate"));
    EXPECT_EQ(store().EditDevInfo(id, &record), 0);
    EXPECT_TRUE(login->queued().empty());
    record.Port = 8000;
    EXPECT_EQ(store().EditDevInfo(id, &record), 0);
    EXPECT_EQ(login->queued(), std::vector<std::string>{"reconnect " + std::to_string(id)});

    const HostMessage changed{TARN_MSG_DEVICE, TARN_DEVICE_CHANGED, id, 0, 1, {}, {}, 0};
    const std::vector<HostMessage> messages = host.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), changed), 2);
    EXPECT_STREQ(store().GetDevcInfo(id)->Name, "front gate");
}

TEST_F(DataStoreTest, RemovalWaitsForItsOwnDevicesLogoutAnswer)
{
    loginAs("admin");
    const long gate = add("gate", "10.0.0.5");
    const long yard = add("yard", "10.0.0.6");
    setLoggedIn(gate);
    setLoggedIn(yard);
    store().setLogoutLimit(300ms);

    // An answer for another device is not taken for the removal's own.
    answerLogout([&](long) { store().OnDeviceLogoutAnswered(yard, 0); });
    EXPECT_EQ(store().RemoveDevice(gate), TARN_CLIENT_ERROR_PARAM);
    EXPECT_NE(store().GetDevcInfo(gate), nullptr) << "kept after the wait ran out";

    answerLogout([&](long id) { store().OnDeviceLogoutAnswered(id, TARN_CLIENT_ERROR_TIMEOUT); });
    EXPECT_EQ(store().RemoveDevice(gate), TARN_CLIENT_ERROR_TIMEOUT);
    EXPECT_NE(store().GetDevcInfo(gate), nullptr);

    const Tarn_DeviceInfo* kept = store().GetDevcInfo(gate);
    answerLogout([&](long id) {
        std::this_thread::sleep_for(20ms);
        store().OnDeviceLogoutAnswered(id, 0);
    });
    store().SetChnStatus(std::to_string(gate) + ":0:0", {1, 0});
    store().SetChnStatus(std::to_string(gate) + "0:3:1", {1, 0});
    EXPECT_EQ(store().RemoveDevice(gate), 0);
    EXPECT_EQ(store().GetDevcInfo(gate), nullptr);
    EXPECT_EQ(kept->Removed, 1) << "a removed record stays readable";
    __CHANEL_STATUS state;
    EXPECT_FALSE(store().GetChnStatus(std::to_string(gate) + ":0:0", state));
    EXPECT_TRUE(store().GetChnStatus(std::to_string(gate) + "0:3:1", state));

    EXPECT_EQ(store().RemoveDevice(gate), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);

    // The removal asks for a plain logout: a login handle would make it the
    // logout of a lost link, which queues the device for a new login.
    for (const Logic_Msg& msg : login->received()) {
        if (msg.nMsgID == LogicMsgId::LogoutDevice) {
            EXPECT_EQ(msg.lParam1, 0);
        }
    }
}

TEST_F(DataStoreTest, RemovalByCloudKeyNeedsAWellFormedKeyAndAnAnswer)
{
    loginAs("admin");
    Tarn_DeviceInfo record = device("cam", "10.0.0.8");
    tarn::storage::setField(record.CloudID, QByteArray("SN1"));
    tarn::storage::setField(record.MAC, QByteArray("aa:bb"));
    const long id = store().AddDevInfo(&record, CDataCenter::AddChecked);
    for (const char* key : {"ABC", "_aa:bb", "SN1_", "SN2_aa:bb"})
        EXPECT_EQ(store().RemoveDeviceByID(key), 0) << key;
    setLoggedIn(id);
    store().setLogoutLimit(100ms);
    EXPECT_EQ(store().RemoveDeviceByID("SN1_aa:bb"), 0) << "no answer";
    answerLogout([&](long device) { store().OnDeviceLogoutAnswered(device, 0); });
    EXPECT_EQ(store().RemoveDeviceByID("SN1_aa:bb"), 1);
    EXPECT_EQ(store().GetDevCount(), 0);
}

TEST_F(DataStoreTest, AChangeOfUserLogsTheOldDevicesOutAndOpensTheNewUsersStores)
{
    ASSERT_EQ(store().AddUser("alice", "a1", 65535), 1);
    ASSERT_EQ(store().AddUser("bob", "b1", 65535), 1);
    loginAs("alice");
    const long gate = add("gate", "10.0.0.5");
    setLoggedIn(gate);
    const Tarn_DeviceInfo* aliceGate = store().GetDevcInfo(gate);
    AlarmSettings alarm{};
    ASSERT_EQ(store().setDeviceAlarmSettingConfig(gate, 0, &alarm), 1);
    std::vector<long> loggedOut;
    answerLogout([&](long id) {
        loggedOut.push_back(id);
        store().OnDeviceLogoutAnswered(id, 0);
    });

    loginAs("bob");
    EXPECT_EQ(loggedOut, std::vector<long>{gate});
    EXPECT_EQ(store().GetDevCount(), 0);
    EXPECT_EQ(aliceGate->Removed, 1);
    EXPECT_STREQ(aliceGate->Name, "gate") << "old records stay readable";
    EXPECT_EQ(CAlarmData::Instance()->size(), 0);
    EXPECT_TRUE(QFileInfo::exists(appDir() + "/data/users/bob/devices.db"));
    add("bob's", "10.0.0.9");

    loginAs("alice");
    ASSERT_EQ(store().GetDevCount(), 1);
    EXPECT_STREQ(store().GetDevcInfo(gate)->Name, "gate");
    EXPECT_EQ(CAlarmData::Instance()->size(), 1);
}

TEST_F(DataStoreTest, RenamingTheLoggedInUserMovesItsFolderAndItsStoresFollow)
{
    ASSERT_EQ(store().AddUser("alice", "a1", 1), 1);
    loginAs("alice");
    const QString oldFolder = appDir() + "/data/users/alice";
    const long gate = add("gate", "10.0.0.5");
    store().saveSettings(); // the folders are on file, as absolute paths

    Tarn_UserInfo renamed{};
    tarn::storage::setField(renamed.Name, QByteArray("alicia"));
    tarn::storage::setField(renamed.Password, QByteArray("a2"));
    ASSERT_EQ(store().UpdateUserInfo("alice", &renamed), 1);

    const QString newFolder = appDir() + "/data/users/alicia";
    EXPECT_FALSE(QFileInfo::exists(oldFolder));
    EXPECT_TRUE(QFileInfo::exists(newFolder + "/devices.db"));
    QSettings config(newFolder + "/config.ini", QSettings::IniFormat);
    EXPECT_EQ(config.value("Path/CapturePath").toString(), newFolder + "/pictures");
    EXPECT_EQ(store().userDataDir(), newFolder);
    EXPECT_EQ(store().path(DataPath::Capture), newFolder + "/pictures");
    EXPECT_STREQ(store().currentUser().Name, "alicia");
    add("yard", "10.0.0.6");
    EXPECT_EQ(store().GetDevCount(), 2) << "the device store writes to the moved file";

    // A new user of the old name starts empty.
    ASSERT_EQ(store().AddUser("alice", "x", 1), 1);
    loginAs("alice");
    EXPECT_EQ(store().GetDevCount(), 0);
    loginAs("alicia");
    EXPECT_EQ(store().GetDevCount(), 2);
    EXPECT_NE(store().GetDevcInfo(gate), nullptr);
}

TEST_F(DataStoreTest, UserNamesThatCannotNameAFolderAreRefused)
{
    const std::string tooLong(64, 'n');
    for (const char* name : {"", ".", "..", "a/b", "users.db", "users.db-journal", tooLong.c_str()})
        EXPECT_EQ(store().AddUser(name, "pw", 1), TARN_CLIENT_ERROR_PARAM) << name;
    EXPECT_EQ(store().AddUser("admin", "pw", 1), TARN_CLIENT_ERROR_USER_NAMEHASEXIST);
    ASSERT_EQ(store().AddUser("carol", "pw", 1), 1);
    Tarn_UserInfo renamed{};
    tarn::storage::setField(renamed.Name, QByteArray(".."));
    EXPECT_EQ(store().UpdateUserInfo("carol", &renamed), TARN_CLIENT_ERROR_PARAM);
    tarn::storage::setField(renamed.Name, QByteArray("admin"));
    EXPECT_EQ(store().UpdateUserInfo("carol", &renamed), TARN_CLIENT_ERROR_USER_NAMEHASEXIST);
    EXPECT_EQ(store().UpdateUserInfo("nobody", &renamed), TARN_CLIENT_ERROR_NO_USER);
    EXPECT_EQ(store().RemoveUser("nobody"), TARN_CLIENT_ERROR_NO_USER);
    EXPECT_EQ(store().RemoveUser("carol"), 1);
}

TEST_F(DataStoreTest, LoaderReportsOnceAfterPlansAndAlarmsAreIn)
{
    loginAs("admin");
    RecordPlanUnit plan{};
    plan.Wnd = 3;
    plan.Enable = true;
    ASSERT_TRUE(CRecordData::Instance()->setPlan(plan));
    AlarmSettings alarm{};
    ASSERT_EQ(store().setDeviceAlarmSettingConfig(1, 100, &alarm), 1);
    CRecordData::Instance()->clearPlans();
    CAlarmData::Instance()->clear();

    store().StartReadAllDataThread();
    ASSERT_TRUE(waitFor([&] { return allDataReadCount() == 2; }));
    EXPECT_TRUE(store().isFinishReadAllDevInfo());
    EXPECT_NE(CRecordData::Instance()->planOf(3), nullptr);
    EXPECT_TRUE(CAlarmData::Instance()->find(1, 100));
    const HostMessage read{TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1, -1, -1, {}, {}, 0};
    EXPECT_EQ(host.messages().back(), read);
}

TEST_F(DataStoreTest, AlarmSettingsAreKeyedByDeviceAndChannelAndOnlyCachedWhenStored)
{
    loginAs("admin");
    writeIni(appConfig(), {{"Local/language", "English"}});
    store().initSettings();
    AlarmSettings in{};
    in.DevID = 77; // the arguments decide where it goes
    in.Entries[2].ShowTime = 5;
    tarn::storage::setField(in.Entries[2].SoundFile, store().getCurrentLanguageSoundPath(2));
    ASSERT_EQ(store().setDeviceAlarmSettingConfig(1, 100, &in), 1);

    AlarmSettings out{};
    ASSERT_EQ(store().getDeviceAlarmSettingConfig(2, 0, &out), 1);
    EXPECT_EQ(out.Entries[2].ShowTime, 20) << "device 2 channel 0 is not device 1 channel 100";
    EXPECT_EQ(out.Entries[0]._nEndTime, 86399);
    ASSERT_EQ(store().getDeviceAlarmSettingConfig(1, 100, &out), 1);
    EXPECT_EQ(out.DevID, 1);
    EXPECT_EQ(out.Entries[2].ShowTime, 5);
    EXPECT_EQ(CAlarmData::Instance()->find(1, 100)->Entries[2].SoundFile[0], '\0')
        << "a default sound is kept empty";
    EXPECT_EQ(QString(out.Entries[2].SoundFile), appDir() + "/sound/English/motion.MP3");
    EXPECT_EQ(QString(out.Entries[10].SoundFile), appDir() + "/sound/English/.MP3");

    CAlarmManager::Instance()->close();
    EXPECT_EQ(store().setDeviceAlarmSettingConfig(3, 0, &in), 0);
    EXPECT_FALSE(CAlarmData::Instance()->find(3, 0)) << "a failed insert leaves no entry";
    EXPECT_EQ(store().getDeviceAlarmSettingConfig(1, 0, nullptr), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);
}

TEST_F(DataStoreTest, LanMapsReAddressStoredDevicesAndHandOutSharedAddressesOneEach)
{
    loginAs("admin");
    Tarn_DeviceInfo record = device("10.0.0.5", "10.0.0.5");
    tarn::storage::setField(record.CloudID, QByteArray("SN1"));
    tarn::storage::setField(record.MAC, QByteArray("aa"));
    const long id = store().AddDevInfo(&record, CDataCenter::AddChecked);

    Tarn_LanDeviceInfo found = tarnNewLanDeviceInfo();
    tarn::storage::setField(found.HostIP, QByteArray("10.0.0.50"));
    tarn::storage::setField(found.SN, QByteArray("SN1"));
    found.TCPPort = 8000;
    store().MapLocalDevice("SN1_aa", found);
    store().MapLocalDevice("SN2_bb", found);
    const Tarn_DeviceInfo* moved = store().GetDevcInfo(id);
    EXPECT_STREQ(moved->Address, "10.0.0.50");
    EXPECT_STREQ(moved->Name, "10.0.0.50") << "a name that was the address follows it";
    EXPECT_EQ(moved->Port, 8000);
    EXPECT_TRUE(login->queued().empty()) << "a LAN move is no reconnection";

    Tarn_LanDeviceInfo out{};
    EXPECT_EQ(store().FindLocalDeviceByIpEnableSameIp("10.0.0.50", &out), 1);
    EXPECT_EQ(store().FindLocalDeviceByIpEnableSameIp("10.0.0.50", &out), 1);
    EXPECT_EQ(store().FindLocalDeviceByIpEnableSameIp("10.0.0.50", &out), 0);
    EXPECT_EQ(store().FindLocalDeviceByIP("10.0.0.50", &out), 1);
    EXPECT_EQ(store().FindLocalDevice("000000000000_bb", &out), 1);
    EXPECT_EQ(store().FindLocalDevice("SN3_cc", &out), 0);
    EXPECT_EQ(store().FindLocalDevice("SN1_aa", nullptr), -1);
    EXPECT_EQ(store().CountLocalDeviceAddr(found), 2);
}

TEST_F(DataStoreTest, AWindowNamesItsDeviceFromTheList)
{
    loginAs("admin");
    const long id = add("gate", "10.0.0.5");
    CPlayWndInfo window(0);
    QString name = "unchanged";
    EXPECT_FALSE(window.GetPlayDevname(name));
    EXPECT_EQ(name, "unchanged");
    window.SetDeviceID(static_cast<unsigned long>(id));
    EXPECT_TRUE(window.GetPlayDevname(name));
    EXPECT_EQ(name, "gate");
}

TEST_F(DataStoreTest, TheHostsListWalkWaitsForARunningLoad)
{
    loginAs("admin");
    auto load = store().dataLoadLock(); // as the loader holds it
    std::atomic<bool> returned{false};
    std::thread host([&] {
        Tarn_DeviceGroupInfo groups[2] = {};
        int count = 2;
        Tarn_Client_GetGroupList(groups, &count);
        returned = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned.load());
    load.unlock();
    host.join();
    EXPECT_TRUE(returned.load());
}

TEST_F(DataStoreTest, AStoreThatCannotOpenTellsTheHostAndTheLoadGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(appDir() + "/data/users/admin/devices.db")); // a folder where the file goes
    loginAs("admin");
    const std::vector<HostMessage> messages = host.messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const HostMessage& m) {
        return m.type == TARN_MSG_ERROR_TEXT && m.code == TARN_ERROR_TEXT && m.s1.kind == TextArg::Text;
    }));
    Tarn_DeviceInfo record = device("gate", "10.0.0.5");
    EXPECT_LE(store().AddDevInfo(&record, CDataCenter::AddChecked), 0) << "the closed store refuses";
    EXPECT_EQ(store().GetDevCount(), 0);
}

TEST_F(DataStoreTest, ThePumpRewritesADevicesRowWhenAModuleAsks)
{
    loginAs("admin");
    const long id = add("gate", "10.0.0.5");
    store().GetDevcInfo(id)->AnalogChan = 8; // as the login module writes the counts a device reports
    CAppThread pump;
    Inner_Msg msg = makeInnerMsg(LogicMsgId::DeviceRowChanged, LogicMsgKind::Notification);
    msg.lDeviceID = id;
    CGlobalAppData::Instance()->PushInnerMsg(msg);
    EXPECT_TRUE(waitFor([&] {
        Tarn_DeviceInfo row{};
        CDeviceInfoManager::Instance()->selectDevice(id, &row);
        return row.AnalogChan == 8;
    }));
}
