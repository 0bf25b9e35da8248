/*
 * Checks how CAlarmManager keeps alarm settings in alarmSetting.db, where one channel of a device
 * takes twelve rows, one for each type from 0 to 11. The tests write through the fixture's store
 * and then look at the result from outside it: with plain SQL on the file, or through a second
 * manager that loads everything again. Plain SQL also plants odd rows and triggers that make a
 * write fail halfway.
 */
#include "storage/AlarmStore.h"
#include "StoreTestSupport.h"

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

class AlarmStoreTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        ASSERT_TRUE(store.open(userDir()));
    }
    QString db() const { return dbPath("alarmSetting.db"); }
    // Opens a manager of its own on the same folder, so what it returns comes from the file and
    // not from anything the fixture's store still holds.
    QList<AlarmSettings> reload()
    {
        CAlarmManager later;
        later.open(userDir());
        QList<AlarmSettings> all;
        EXPECT_TRUE(later.readAllAlarm(all));
        return all;
    }

    CAlarmManager store;
};

TEST_F(AlarmStoreTest, ChannelGetsTwelveRowsThatSurviveARestart)
{
    AlarmSettings settings = defaultAlarmSettings(3, 1);
    settings.Entries[2].Enable = 1;
    settings.Entries[2].PTZType = 2;
    settings.Entries[2].IgnoredSecond = 9;
    // Spare goes in as 7 and is expected back as 0: it has no column in the table, so a load
    // leaves it zero.
    settings.Entries[2].Spare = 7;
    setText(settings.Entries[2].SoundFile, "/sounds/door.mp3");
    for (AlarmTypeEntry& entry : settings.Entries)
        entry.Type = 40; // the position, not the field, gives the type
    ASSERT_TRUE(store.insertAlarm(&settings));
    EXPECT_EQ(sqlite3(db(), "SELECT group_concat(Type) FROM Alarm;"), "0,1,2,3,4,5,6,7,8,9,10,11");

    const QList<AlarmSettings> all = reload();
    ASSERT_EQ(all.size(), 1);
    const AlarmTypeEntry& motion = all[0].Entries[2];
    EXPECT_EQ(all[0].DevID, 3);
    EXPECT_EQ(motion.Type, 2);
    EXPECT_EQ(motion.Enable, 1);
    EXPECT_EQ(motion.PTZType, 2);
    EXPECT_EQ(motion.IgnoredSecond, 9);
    EXPECT_EQ(motion.Spare, 0);
    EXPECT_STREQ(motion.SoundFile, "/sounds/door.mp3");
}

TEST_F(AlarmStoreTest, MissingAndStrayRowsLoadAsDefaults)
{
    // The fourth value of each row is Enable, the third is Type. Device 5 gets one usable row
    // (type 3, Enable 5) and one of type 12, just past the last type; device 6 gets only type -1,
    // just before the first.
    sqlite3(db(),
        "INSERT INTO Alarm(DevID,Channel,Type,Enable,Sound,SoundFile,MaxWnd,WndAlarmTip,CatchPicEnable,"
        "CatchPicNum,IgnoredSecond,_nBeginTime,_nEndTime,RecordEnable,RecordTime,ShowVideo,ShowTime,"
        "PTZType,PTZParam) VALUES(5,0,3,5,0,'',0,0,0,0,0,0,0,0,0,0,0,0,0),"
        "(5,0,12,1,1,'',1,1,1,1,1,1,1,1,1,1,1,1,1),(6,0,-1,1,1,'',1,1,1,1,1,1,1,1,1,1,1,1,1);");
    const QList<AlarmSettings> all = reload();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Entries[3].Enable, 1) << "a flag of 5 reads as 1";
    // Entry 0 of device 5 has no row, so its values are the defaults; 86399 below is 23:59:59 in
    // seconds of the day.
    EXPECT_EQ(all[0].Entries[0].ShowTime, 20);
    EXPECT_EQ(all[0].Entries[0].IgnoredSecond, 5);
    EXPECT_EQ(all[0].Entries[11]._nEndTime, 86399);
    EXPECT_EQ(all[1].DevID, 6) << "a channel whose only row is stray exists in its default state";
    EXPECT_EQ(all[1].Entries[0].Enable, 0);
}

TEST_F(AlarmStoreTest, FailedWritesAreAllOrNothing)
{
    AlarmSettings settings = defaultAlarmSettings(1, 0);
    // Only type 7 is refused; the other eleven rows pass the trigger, so a count of 0 means that
    // none of them stayed behind.
    sqlite3(db(),
        "CREATE TRIGGER refuse BEFORE INSERT ON Alarm WHEN NEW.Type = 7 "
        "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_FALSE(store.insertAlarm(&settings));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Alarm;"), "0");
    sqlite3(db(), "DROP TRIGGER refuse;");
    ASSERT_TRUE(store.insertAlarm(&settings));
    sqlite3(db(),
        "CREATE TRIGGER refuse BEFORE UPDATE ON Alarm WHEN NEW.Type = 7 "
        "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // Every entry changes from 0 to 1, so a single row left updated would lift the sum above 0.
    for (AlarmTypeEntry& entry : settings.Entries)
        entry.Enable = 1;
    EXPECT_FALSE(store.updateAlarm(&settings));
    EXPECT_EQ(sqlite3(db(), "SELECT sum(Enable) FROM Alarm;"), "0");
}

TEST_F(AlarmStoreTest, UpdateOfAChannelWithoutRowsChangesNothingAndRemovalIsByDevice)
{
    AlarmSettings settings = defaultAlarmSettings(9, 2);
    // Matching no row counts as success for an update, and it does not insert the channel.
    EXPECT_TRUE(store.updateAlarm(&settings));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Alarm;"), "0");
    ASSERT_TRUE(store.insertAlarm(&settings));
    settings.Channel = 3;
    ASSERT_TRUE(store.insertAlarm(&settings));
    // Channels 2 and 3 of device 9 hold 24 rows. removeAlarm takes the 12 of one channel,
    // removeAlarmByID whatever is left of the device.
    EXPECT_TRUE(store.removeAlarm(9, 2));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Alarm;"), "12");
    EXPECT_TRUE(store.removeAlarmByID(9));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Alarm;"), "0");
}

} // namespace
