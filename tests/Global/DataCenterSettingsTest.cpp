#include "DataCenterFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <thread>

TEST_F(DataCenterTest, WithoutAUserTheSettingsLiveInTheApplicationFolderWithFoldersBelowIt)
{
    writeIni(appConfig(), {{"Path/DownloadPath", "/somewhere/else"}});
    EXPECT_TRUE(store().initSettings());

    EXPECT_EQ(store().path(DataPath::Capture), appDir() + "/pictures");
    EXPECT_EQ(store().path(DataPath::Record), appDir() + "/records");
    EXPECT_EQ(store().path(DataPath::AlarmRecord), appDir() + "/AlarmRecord");
    EXPECT_EQ(store().path(DataPath::Download), "/somewhere/else") << "a set folder is used unchanged";
    for (const char* made : {"/pictures", "/records", "/AlarmRecord"})
        EXPECT_TRUE(QFileInfo(appDir() + made).isDir()) << made;
    EXPECT_FALSE(QFileInfo::exists("/somewhere/else"));
}

TEST_F(DataCenterTest, AUsersSettingsAndDefaultFoldersLiveInTheirDataFolder)
{
    const QString user = appDir() + "/data/users/alice";
    QDir().mkpath(user);
    writeIni(user + "/config.ini", {{"Path/RecordPath", "/rec/alice"}, {"System/CaptureType", 1}});
    store().setUserDataDir(user);
    store().initSettings();

    EXPECT_EQ(store().userConfigPath(), user + "/config.ini");
    EXPECT_EQ(store().path(DataPath::Capture), user + "/pictures");
    EXPECT_EQ(store().path(DataPath::Record), "/rec/alice") << "the record folder is loaded";
    EXPECT_EQ(store().captureType(), 1);
    EXPECT_FALSE(QFileInfo::exists(appDir() + "/pictures"));
}

TEST_F(DataCenterTest, FluencyLevelIsClampedToOneToSeven)
{
    struct Case {
        QVariant stored;
        int expected;
    };
    const Case cases[] = {{QVariant(), 4}, {0, 1}, {-3, 1}, {1, 1}, {6, 6}, {7, 7}, {9, 7}, {"fast", 1}};
    for (const Case& c : cases) {
        QSettings file(appConfig(), QSettings::IniFormat);
        if (c.stored.isValid())
            file.setValue("Local/FluencyLevel", c.stored);
        else
            file.remove("Local/FluencyLevel");
        file.sync();
        store().initSettings();
        EXPECT_EQ(store().fluencyLevel(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST_F(DataCenterTest, RecordSettingsStartAtTheirInitialValuesAndTakeTheFilesOnLoad)
{
    RecordStorageSettings initial = CRecordData::Instance()->settings();
    EXPECT_EQ(initial.nLeaveSpace, 5000);
    EXPECT_EQ(initial.nPackageTime, 0);

    store().initSettings();
    RecordStorageSettings absent = CRecordData::Instance()->settings();
    EXPECT_EQ(absent.nLeaveSpace, 0);
    EXPECT_EQ(absent.nPackageTime, 30);
    EXPECT_FALSE(absent.bIsCover);
    EXPECT_TRUE(absent.disks.empty());

    writeIni(appConfig(),
        {{"Record/IsCover", true}, {"Record/LeaveSpace", 2048}, {"Record/PackageTime", 15},
            {"Record/Disks", QStringList{"/mnt/b/", "/mnt/a/"}}});
    store().initSettings();
    RecordStorageSettings stored = CRecordData::Instance()->settings();
    EXPECT_TRUE(stored.bIsCover);
    EXPECT_EQ(stored.nLeaveSpace, 2048);
    EXPECT_EQ(stored.nPackageTime, 15);
    EXPECT_EQ(stored.disks, (std::vector<std::string>{"/mnt/b/", "/mnt/a/"}));

    {
        auto locked = CRecordData::Instance()->lock(); // as the recording supervision holds it for a pass
        locked.recordFolder() = "/mnt/b/Records/Local Records";
        locked.settings().disks.clear();
    }
    EXPECT_EQ(CRecordData::Instance()->recordFolder(), "/mnt/b/Records/Local Records");
    EXPECT_TRUE(CRecordData::Instance()->settings().disks.empty());
}

TEST_F(DataCenterTest, ApplicationSettingsAreReadAtEachCall)
{
    struct Case {
        int recordFormat;
        int encodeMode;
        int drawMode;
        int expectedEncode;
        int expectedOverlay;
    };
    const Case cases[] = {{0, 5, 1, 0, 0}, {3, 5, 2, 5, 2}, {2, 5, 3, 0, 0}, {3, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        writeIni(appConfig(),
            {{"Local/RecordFormat", c.recordFormat}, {"Local/EncodeMode", c.encodeMode},
                {"Local/DrawMode", c.drawMode}});
        EXPECT_EQ(store().getRecordFormat(), c.recordFormat);
        EXPECT_EQ(store().getEncodeMode(), c.expectedEncode) << c.recordFormat;
        EXPECT_EQ(store().getDrawOverlayModel(), c.expectedOverlay) << c.drawMode;
    }
    EXPECT_TRUE(store().getAutoSyncSystemTime());
    EXPECT_TRUE(store().getAutoConnectDevice());
    writeIni(appConfig(), {{"Local/AutoSyncSystemTime", false}, {"Local/autoConnectDevice", false}});
    EXPECT_FALSE(store().getAutoSyncSystemTime());
    EXPECT_FALSE(store().getAutoConnectDevice());
}

TEST_F(DataCenterTest, LanguageAndFlagsComeFromTheApplicationFileAtLoad)
{
    EXPECT_EQ(store().language(), "SimpChinese");
    store().initSettings();
    EXPECT_EQ(store().language(), QLocale::system().name());
    EXPECT_FALSE(store().tokenLogin());
    EXPECT_TRUE(store().makeKeyFrame());

    writeIni(appConfig(),
        {{"Local/language", "English"}, {"SeverSet/TokenLogin", true}, {"Local/MakeKeyFrame", false}});
    store().initSettings();
    EXPECT_EQ(store().language(), "English");
    EXPECT_TRUE(store().tokenLogin());
    EXPECT_FALSE(store().makeKeyFrame());
}

TEST_F(DataCenterTest, ReleasingTheStoreBeforeALoadLeavesTheUsersFileAlone)
{
    writeIni(appConfig(), {{"Path/CapturePath", "/kept/pictures"}});
    store().setPath(DataPath::Download, "/new/downloads");
    CDataCenter::UnInstance();

    QSettings file(appConfig(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Path/CapturePath").toString(), "/kept/pictures");
    EXPECT_EQ(file.value("Path/DownloadPath").toString(), "/new/downloads") << "a change is saved";
    EXPECT_FALSE(file.contains("Path/RecordPath"));
    EXPECT_FALSE(file.contains("System/CaptureType"));
}

TEST_F(DataCenterTest, ReleasingTheStoreAfterALoadSavesTheFiveKeys)
{
    store().initSettings();
    store().setPath(DataPath::Record, "/chosen/records");
    CDataCenter::UnInstance();

    QSettings file(appConfig(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Path/CapturePath").toString(), appDir() + "/pictures");
    EXPECT_EQ(file.value("Path/RecordPath").toString(), "/chosen/records");
    EXPECT_EQ(file.value("Path/AlarmRecordPath").toString(), appDir() + "/AlarmRecord");
    EXPECT_EQ(file.value("Path/DownloadPath").toString(), appDir() + "/downloads");
    EXPECT_EQ(file.value("System/CaptureType").toInt(), 0);
}

TEST_F(DataCenterTest, SettingsLoadedForOneUserAreNotSavedIntoTheNextUsersFile)
{
    const QString bob = appDir() + "/data/users/bob";
    QDir().mkpath(bob);
    writeIni(bob + "/config.ini", {{"Path/CapturePath", "/bob/pictures"}});
    store().initSettings();
    store().setUserDataDir(bob);
    CDataCenter::UnInstance();

    EXPECT_EQ(QSettings(bob + "/config.ini", QSettings::IniFormat).value("Path/CapturePath").toString(),
        "/bob/pictures");
}

TEST_F(DataCenterTest, SettingsMayBeReadWhileAnotherThreadLoadsAndChangesThem)
{
    store().initSettings();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 50; ++i) {
            store().setPath(DataPath::Capture, QString("/pictures/%1").arg(i));
            store().setFluencyLevel(i % 7 + 1);
            store().initSettings();
        }
        done = true;
    });
    while (!done) {
        EXPECT_FALSE(store().path(DataPath::Capture).isEmpty());
        EXPECT_GE(store().fluencyLevel(), 1);
        store().language();
    }
    writer.join();
}
