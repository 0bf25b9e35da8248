#include "XmlTestSupport.h"

#include "xml/CXmlBackUpManager.h"
#include "xml/CXmlBackupPeriodTimeManager.h"

#include <cstring>

namespace {

using tarn::test::XmlFileTest;

constexpr const char* kBackupHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<BackupManager>
  <Maininfo Name="nightly" PacketTime="30" Cover="2" Reservetime="7">
    <Disk Diskid="3"/>
    <Disk/>
  </Maininfo>
  <ChannelS>
    <Channel DevID="4" ChannelNo="1" Name="a channel name of forty characters long!" channeltype="1"/>
    <Channel Name="door"/>
  </ChannelS>
</BackupManager>
)";

constexpr const char* kBackupSaved = R"(<?xml version="1.0" encoding="UTF-8" ?>
<BackupManager>
    <Maininfo Name="nightly" PacketTime="30" Cover="1" Reservetime="7" Linkpackettime="0">
        <Disk Diskid="3" />
        <Disk Diskid="0" />
    </Maininfo>
    <ChannelS>
        <Channel DevID="4" ChannelNo="1" Name="a channel name of forty characters " channeltype="1" />
        <Channel DevID="0" ChannelNo="0" Name="door" channeltype="0" />
    </ChannelS>
</BackupManager>
)";

class BackupTest : public XmlFileTest {
protected:
    CXmlBackUpManager settings;
    CXmlBackupPeriodTimeManager schedule;
};

TEST_F(BackupTest, SettingsLoadFromAHandWrittenFileAndSaveBack)
{
    write("backup.xml", kBackupHandWritten);
    ASSERT_EQ(settings.loadFile(path("backup.xml").c_str()), 0);
    EXPECT_TRUE(settings.Cover);
    EXPECT_EQ(settings.Linkpackettime, 0); // absent numbers read as 0
    EXPECT_TRUE(settings.isChannelExist(4, 1));
    EXPECT_TRUE(settings.isDiskExist(0));
    ASSERT_NE(settings.firstChannel(), nullptr);
    EXPECT_EQ(std::strlen(settings.firstChannel()->Name), 35u);

    ASSERT_EQ(settings.saveFile(), 0);
    EXPECT_EQ(read("backup.xml"), kBackupSaved);
}

TEST_F(BackupTest, SettingsLoadFailuresGiveTheirCodes)
{
    struct Case {
        const char* document;
        int result;
        int channels;
    };
    const Case cases[] = {
        {"<BackupManager>", -102, 0},
        {"<Other/>", -201, 0},
        {"<BackupManager/>", 0, 0},
        {R"(<BackupManager><ChannelS><Channel Name="a"/><Channel DevID="2"/><Channel Name="c"/></ChannelS>
             </BackupManager>)",
            -202, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        settings.PacketTime = 99;
        std::strcpy(settings.Name, "kept");
        settings.addChannel(1, 1, "old", 0);
        settings.addDisk(1);
        write("backup.xml", c.document);
        EXPECT_EQ(settings.loadFile(path("backup.xml").c_str()), c.result);
        int channels = 0;
        for (CXmlBackupChannel* channel = settings.firstChannel(); channel != nullptr;
             channel = settings.nextChannel())
            ++channels;
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(settings.firstDisk(), nullptr); // a load always starts from empty lists
        EXPECT_EQ(settings.PacketTime, 99);       // no "Maininfo": the general values stay
        EXPECT_STREQ(settings.Name, "kept");
    }
}

TEST_F(BackupTest, PathsAreCheckedBeforeAnythingChanges)
{
    settings.addDisk(1);
    EXPECT_EQ(settings.saveFile(), -101); // never loaded: no path stored
    EXPECT_EQ(settings.loadFile(nullptr), -101);
    EXPECT_EQ(settings.loadFile(tarn::test::pathOfLength(256).c_str()), -101);
    EXPECT_TRUE(settings.isDiskExist(1));
    EXPECT_EQ(schedule.saveFile(), -101);
    EXPECT_EQ(schedule.loadFile(""), -101);

    EXPECT_EQ(settings.loadFile(path("missing.xml").c_str()), -102);
    EXPECT_FALSE(settings.isDiskExist(1));
    settings.addDisk(2);
    ASSERT_EQ(settings.saveFile(), 0); // the failed load still stored the path
    EXPECT_TRUE(read("missing.xml").find("<Disk Diskid=\"2\" />") != std::string::npos);
}

TEST_F(BackupTest, ListsKeepTheirWalksThroughRemovals)
{
    for (int disk = 1; disk <= 3; ++disk)
        settings.addDisk(disk);
    ASSERT_EQ(settings.firstDisk()->Diskid, 1);
    EXPECT_EQ(settings.deleteDisk(1), 0);
    EXPECT_EQ(settings.deleteDisk(2), 0);
    EXPECT_EQ(settings.deleteDisk(42), 0);
    ASSERT_NE(settings.nextDisk(), nullptr);
    EXPECT_EQ(settings.firstDisk()->Diskid, 3);
    EXPECT_EQ(settings.nextDisk(), nullptr);
}

TEST_F(BackupTest, ScheduleReadsPeriodIndexesAndDoesNotWriteThem)
{
    write("backupPeriod.xml", R"(<BackupManager><Weeks>
        <Week WeekNo="2"><Period Status="1" StartTime="60" EndTime="120"/><Period/>
          <Period Status="3" StartTime="x" EndTime="-5"/></Week>
        <Week/></Weeks></BackupManager>)");
    ASSERT_EQ(schedule.loadFile(path("backupPeriod.xml").c_str()), 0);
    CXmlBackupWeek* week = schedule.getWeek(2);
    ASSERT_NE(week, nullptr);
    ASSERT_NE(week->getPeriod(2), nullptr);
    EXPECT_EQ(week->getPeriod(2)->Status, 3);
    EXPECT_EQ(week->getPeriod(2)->StartTime, 0);
    EXPECT_EQ(week->getPeriod(2)->EndTime, -5);
    EXPECT_EQ(week->getPeriod(3), nullptr);
    EXPECT_NE(schedule.getWeek(0), nullptr);

    ASSERT_EQ(schedule.saveFile(), 0);
    EXPECT_EQ(read("backupPeriod.xml"), R"(<?xml version="1.0" encoding="UTF-8" ?>
<BackupManager>
    <Weeks>
        <Week WeekNo="2">
            <Period Status="1" StartTime="60" EndTime="120" />
            <Period Status="0" StartTime="0" EndTime="0" />
            <Period Status="3" StartTime="0" EndTime="-5" />
        </Week>
        <Week WeekNo="0" />
    </Weeks>
</BackupManager>
)");

    schedule.ClearWeeks();
    ASSERT_EQ(schedule.saveFile(), 0);
    EXPECT_TRUE(read("backupPeriod.xml").ends_with("<BackupManager />\n"));
}

TEST_F(BackupTest, ScheduleLoadFailuresEmptyTheWeeks)
{
    schedule.addWeek(1);
    write("bad.xml", "<Other/>");
    EXPECT_EQ(schedule.loadFile(path("bad.xml").c_str()), -201);
    EXPECT_EQ(schedule.getWeek(1), nullptr);
    schedule.addWeek(1);
    write("deep.xml", tarn::test::deeplyNested("BackupManager", 5000));
    EXPECT_EQ(schedule.loadFile(path("deep.xml").c_str()), -102);
    EXPECT_EQ(schedule.getWeek(1), nullptr);
}

} // namespace
