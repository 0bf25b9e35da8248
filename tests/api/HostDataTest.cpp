// A host that knows the library only by its public header stores users,
// groups and devices, and a second process finds them all again.
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cstring>

using tarn::test::HostMessage;
using tarn::test::HostRecorder;

namespace {

// Keeps the recorder that the library reports to, and tells from it when the stored data has been
// read.
class HostData : public tarn::test::AppDirTest {
protected:
    bool allDataRead()
    {
        // The message is compared whole, so one of the same type and code with other parameters or
        // texts does not count.
        const std::vector<HostMessage> messages = host.messages();
        const HostMessage read{TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1, -1, -1, {}, {}, 0};
        return std::find(messages.begin(), messages.end(), read) != messages.end();
    }

    HostRecorder host;
};

} // namespace

TEST_F(HostData, WhatAHostStoresIsFoundAgainByAnotherProcess)
{
    // The temporary QSettings writes config.ini when it is destroyed at the end of this statement,
    // so the setting is on disk before the library starts.
    QSettings(appDir() + "/config.ini", QSettings::IniFormat).setValue("Local/autoConnectDevice", false);
    // The right password is refused here with the general -1; after the start, a wrong password
    // and an unknown user get codes of their own.
    EXPECT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), -1) << "not started";
    EXPECT_EQ(Tarn_Client_AddDeviceByIP("10.1.0.1", 34567, nullptr, "pw", 0, "x", 0, 0, 2, 1), -1);
    EXPECT_EQ(Tarn_Client_RemoveDevice(1), -1);
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
    EXPECT_EQ(Tarn_Client_UserLogin("admin", "wrong", Tarn_Login_Local, nullptr), TARN_CLIENT_ERROR_PASSWORD);
    EXPECT_EQ(Tarn_Client_UserLogin("nobody", "x", Tarn_Login_Local, nullptr), TARN_CLIENT_ERROR_NO_USER);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(tarn::test::waitFor([&] { return allDataRead(); }));

    // Bob becomes carol with a new password, and dave is added only to be removed. The probe later
    // looks for all three names, so a rename or a removal that stayed in memory would show.
    ASSERT_EQ(Tarn_Client_AddUser("bob", "b1", 65535), 1);
    EXPECT_EQ(Tarn_Client_AddUser("bob", "b1", 1), TARN_CLIENT_ERROR_USER_NAMEHASEXIST);
    ASSERT_EQ(Tarn_Client_EditUser("bob", "carol", "c2", 1), 1);
    ASSERT_EQ(Tarn_Client_AddUser("dave", "d1", 1), 1);
    ASSERT_EQ(Tarn_Client_RemoveUser("dave"), 1);
    Tarn_UserInfo user{};
    ASSERT_EQ(Tarn_Client_GetFirstUser(&user), 1);
    EXPECT_STREQ(user.Password, "qorvu") << "the administrator sees passwords";

    const long group = Tarn_Client_AddGroup("Gate");
    ASSERT_GT(group, 0);
    EXPECT_EQ(Tarn_Client_AddGroup("Gate"), -1);
    ASSERT_EQ(Tarn_Client_EditGroup(group, "Gates"), 1);
    ASSERT_EQ(Tarn_Client_RemoveGroup(Tarn_Client_AddGroup("Spare")), 1);
    EXPECT_EQ(Tarn_Client_RemoveGroup(0), 0) << "the default group stays";

    // Front and yard go into the new group and spare into the default group 0. The later counts
    // rest on this: once spare is removed, the group holds two devices and so does the whole list.
    const long front
        = Tarn_Client_AddDeviceByIP("10.1.0.1", 34567, nullptr, "pw", 0, "front", group, 0, 2, 1);
    const long yard = Tarn_Client_AddDeviceByIP("10.1.0.2", 34567, nullptr, "pw", 0, "yard", group, 0, 2, 1);
    const long spare = Tarn_Client_AddDeviceByIP("10.1.0.3", 34567, nullptr, "pw", 0, "spare", 0, 0, 2, 1);
    ASSERT_GT(front, 0);
    ASSERT_GT(yard, 0);
    ASSERT_GT(spare, 0);
    // A new name does not help, since the address is already stored.
    EXPECT_EQ(Tarn_Client_AddDeviceByIP("10.1.0.2", 34567, nullptr, "pw", 0, "again", group, 0, 2, 1),
        TARN_CLIENT_ERROR_DEVICE_IPHASEXIST);
    Tarn_DeviceInfo values{};
    // The record is read first and then edited, so the fields the test does not change go back
    // with the values they had.
    ASSERT_EQ(Tarn_Client_GetDeviceInfo(yard, &values), 1);
    std::strcpy(values.Name, "yard gate");
    values.Port = 8000;
    ASSERT_EQ(Tarn_Client_EditDevice(yard, &values), 0);
    EXPECT_EQ(Tarn_Client_EditDevice(999, &values), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);
    ASSERT_EQ(Tarn_Client_RemoveDevice(spare), 0);
    EXPECT_EQ(Tarn_Client_RemoveDevice(spare), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);

    Tarn_DeviceInfo list[4] = {};
    // The group holds two devices, but a capacity of 1 lets only one record through and the count
    // comes back as 1. A capacity of 0 is refused instead of giving an empty list.
    int count = 1;
    EXPECT_EQ(Tarn_Client_GetLocalDeviceList(group, list, &count), 1) << "the capacity bounds the copy";
    EXPECT_EQ(count, 1);
    count = 0;
    EXPECT_EQ(Tarn_Client_GetLocalDeviceList(group, list, &count), -1);
    EXPECT_EQ(Tarn_Client_GetLocalDeviceList(group, nullptr, &count), -1);
    Tarn_DeviceGroupInfo groups[4] = {};
    count = 4;
    EXPECT_EQ(Tarn_Client_GetGroupList(groups, &count), 2) << "the default group and Gates";
    EXPECT_STREQ(groups[1].Name, "Gates");
    int walked = 0;
    for (int more = Tarn_Client_GetFirstDevice(&values); more == 1; more = Tarn_Client_GetNextDevice(&values))
        ++walked;
    EXPECT_EQ(walked, 2);
    EXPECT_EQ(Tarn_Client_GetFirstDevice(nullptr), 0);
    EXPECT_EQ(Tarn_Client_EditDeviceByID("SN_aa", "u", "p", "n"), 0) << "no such device";
    EXPECT_EQ(Tarn_Client_AddDeviceByID("SN7", nullptr, "pw", 0, "keyed", 0, 0), -1)
        << "a key needs both parts";

    // The backup is taken while front is still stored. Removing front and importing the backup
    // puts it back into storage only; this process still answers that it does not exist, and the
    // probe, which loads afresh, must find it.
    const QString backup = appDir() + "/backup";
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_EQ(Tarn_Client_ExportDevicesDB(backup), 0);
    ASSERT_EQ(Tarn_Client_RemoveDevice(front), 0);
    ASSERT_EQ(Tarn_Client_ImportDevicesDB(backup), 0);
    EXPECT_EQ(Tarn_Client_GetDeviceInfo(front, &values), TARN_CLIENT_ERROR_DEVICE_NOTEXIST)
        << "the import does not reload the list";
    // The stop comes before the second process starts, so the probe reads what a finished host
    // left behind.
    ASSERT_EQ(Tarn_Client_UnInit(), 0);

    QProcess second;
    // The probe writes what it misses to its error channel; forwarding it puts those lines into
    // this test's output.
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QCoreApplication::applicationDirPath() + "/tarn_host_data_probe", QStringList{});
    ASSERT_TRUE(second.waitForFinished(30000));
    // Checked beside the exit code because the code means nothing after a crash.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}
