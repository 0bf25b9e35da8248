// What a host meets when a store's file is damaged, when the device list
// cannot be read for an export or has no user to be imported into, and when
// it sets the record folders before the first login.
#include "../storage/StoreTestSupport.h"
#include "FolderSettings.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using tarn::test::folder;
using tarn::test::HostMessage;
using tarn::test::HostRecorder;
using tarn::test::setFolder;

namespace {

// Starts the client library on an application folder that a test has prepared, then checks what
// reaches the host and what stays on disk. SetUp leaves the library stopped: a test puts its files
// in place first, then calls start and, where a user's store is wanted, loginAdmin. The library's
// messages collect in host, which reports and errorTexts search. Several tests shut the library
// down themselves before they look at a file, and TearDown then calls the shutdown once more.
class DamagedStoreTest : public tarn::test::AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so the file is complete before start runs.
        QSettings(appDir() + "/config.ini", QSettings::IniFormat).setValue("Local/autoConnectDevice", false);
    }

    void TearDown() override
    {
        // The library stops before the base class cleans up. The recorder is a member and outlives
        // both steps, as the callback registered with its address needs.
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    void start()
    {
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
    }

    // Logs the administrator in and waits until the load has ended.
    void loginAdmin()
    {
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(
            tarn::test::waitFor([&] { return reports(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
    }

    std::size_t reports(int type, int code) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code;
        return n;
    }

    // The error texts of the type 7 reports so far.
    std::vector<std::string> errorTexts() const
    {
        std::vector<std::string> texts;
        for (const HostMessage& m : host.messages()) {
            if (m.type == TARN_MSG_ERROR_TEXT && m.code == TARN_ERROR_TEXT)
                texts.push_back(m.s1.text);
        }
        return texts;
    }

    // Four KiB of random bytes where a database should be.
    static QByteArray damage(const QString& path)
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 random(27);
        QByteArray bytes(4096, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        // The folder may not exist before the first login. EXPECT is used here because ASSERT
        // returns without a value and cannot stand in a function that returns one.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }

    // A file that cannot be opened reads as "(missing)", so a deleted file differs from an empty
    // one and from the damaged bytes.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString adminFile(const char* name) const { return appDir() + "/data/users/admin/" + name; }

    HostRecorder host;
};

struct DamagedFile {
    const char* name;
    const char* folder; // below the application folder
    bool needsLogin;    // a store of the user's folder opens at the login
};

// Joins the fixture to GetParam, so that the one TEST_P body runs once for each DamagedFile in the
// list below.
class DamagedDatabaseTest : public DamagedStoreTest, public ::testing::WithParamInterface<DamagedFile> { };

TEST_P(DamagedDatabaseTest, IsReportedWithSqlitesTextAndLeftAsItIs)
{
    const QString path = appDir() + GetParam().folder + "/" + GetParam().name;
    // The damage comes before start because users.db is expected to be reported without a login.
    const QByteArray bytes = damage(path);
    start();
    if (GetParam().needsLogin)
        loginAdmin();
    ASSERT_TRUE(tarn::test::waitFor([&] { return !errorTexts().empty(); })) << "no type 7 report";
    const std::vector<std::string> texts = errorTexts();
    EXPECT_EQ(texts.size(), 1u);
    // This is SQLite's own message for a file whose header it does not recognise.
    EXPECT_NE(texts.front().find("file is not a database"), std::string::npos) << texts.front();
    // The shutdown comes first so that the comparison also covers anything written while closing.
    Tarn_Client_UnInit();
    EXPECT_EQ(contents(path), bytes) << "the damaged file is left for the user to recover";
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedDatabaseTest,
    ::testing::Values(DamagedFile{"devices.db", "/data/users/admin", true},
        DamagedFile{"storage.db", "/data/users/admin", true}, DamagedFile{"users.db", "/data/users", false}),
    [](const ::testing::TestParamInfo<DamagedFile>& p) {
        // Cuts the three characters of ".db", since a test name may not contain a dot:
        // "devices.db" has 10 characters, and the first 7 give "devices".
        return std::string(p.param.name).substr(0, std::strlen(p.param.name) - 3);
    });

TEST_F(DamagedStoreTest, AnExportThatCannotReadTheListKeepsTheLastGoodFile)
{
    const QString exports = appDir() + "/exports";
    ASSERT_TRUE(QDir().mkpath(exports));
    const QByteArray good = "insert into Devices(ID,Name) values(1,'gate');\n";
    writeFile(exports + "/devices.backup", good);
    damage(adminFile("devices.db"));
    start();
    // Both exports fail with -1 for different reasons, and the backup is compared only after the
    // second, so neither may have touched it.
    EXPECT_EQ(Tarn_Client_ExportDevicesDB(exports), -1) << "no user logged in";
    loginAdmin();
    EXPECT_EQ(Tarn_Client_ExportDevicesDB(exports), -1) << "a database that does not open";
    EXPECT_EQ(contents(exports + "/devices.backup"), good);
}

TEST_F(DamagedStoreTest, AnImportWithNoUserLoggedInFailsAndOneWithAUserRestoresTheDevices)
{
    start();
    loginAdmin();
    ASSERT_GT(Tarn_Client_AddDeviceByIP("10.1.0.1", 34567, nullptr, "pw", 0, "gate", 0, 0, 2, 1), 0);
    const QString exports = appDir() + "/exports";
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_EQ(Tarn_Client_ExportDevicesDB(exports), 0);
    Tarn_Client_UnInit();
    // With the database gone, the device can come back only from the exported file.
    ASSERT_TRUE(QFile::remove(adminFile("devices.db")));

    start();
    EXPECT_EQ(Tarn_Client_ImportDevicesDB(exports), -1);
    loginAdmin();
    EXPECT_EQ(Tarn_Client_ImportDevicesDB(exports), 0);
    // Reads the row from the database file itself, so the import must have stored the device and
    // not just listed it in memory.
    EXPECT_EQ(tarn::test::sqlite3(adminFile("devices.db"), "SELECT Name FROM Devices;"), "gate");
}

TEST_F(DamagedStoreTest, RecordFoldersSetBeforeTheFirstLoginGoWithTheUserWhoComes)
{
    const std::string base = appDir().toStdString();
    start();
    setFolder(Tarn_Client_RecordPath, base + "/early-records");
    setFolder(Tarn_Client_AlarmRecordPath, base + "/early-alarms");
    loginAdmin();
    EXPECT_EQ(folder(Tarn_Client_RecordPath), base + "/early-records");
    EXPECT_EQ(folder(Tarn_Client_AlarmRecordPath), base + "/early-alarms");
    // The settings files are read after the shutdown, so they show what was saved and not what the
    // library still held.
    Tarn_Client_UnInit();

    const QSettings application(appDir() + "/config.ini", QSettings::IniFormat);
    EXPECT_FALSE(application.contains("Path/RecordPath")) << "the application's file is no user's";
    EXPECT_FALSE(application.contains("Path/AlarmRecordPath"));
    const QSettings admin(adminFile("config.ini"), QSettings::IniFormat);
    EXPECT_EQ(admin.value("Path/RecordPath").toString().toStdString(), base + "/early-records");
    EXPECT_EQ(admin.value("Path/AlarmRecordPath").toString().toStdString(), base + "/early-alarms");
}

} // namespace
