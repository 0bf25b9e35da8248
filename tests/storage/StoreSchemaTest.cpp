#include "StoreTestSupport.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/TourStore.h"
#include "storage/UserStore.h"
#include "storage/ViewStore.h"

namespace {

class StoreSchemaTest : public tarn::test::UserFolderTest { };

struct Table {
    const char* file;
    const char* table;
    const char* columns;
};

const Table kTables[] = {
    {"devices.db", "Devices",
        "ID GroupID Name Address Port CloudID MAC UserName Password AnalogChan DigitalChan AlarmChan "
        "DeviceType "
        "LoginType Vendor AlarmInputChan"},
    {"devices.db", "Groups", "ID Name"},
    {"alarmSetting.db", "Alarm",
        "ID DevID Channel Type Enable Sound SoundFile MaxWnd WndAlarmTip CatchPicEnable CatchPicNum "
        "IgnoredSecond "
        "_nBeginTime _nEndTime RecordEnable RecordTime ShowVideo ShowTime PTZType PTZParam"},
    {"storage.db", "ManualRecord",
        "ID Wnd DevID Channel Date StartTime EndTime Type FileSize FileDriver FilePath Provider"},
    {"storage.db", "Plan", "Wnd Enable DaysOfWeek Begin End bDaysWeek bMon bTue bWedn bThur bFri bSat bSun"},
    {"tour.db", "Projects", "ID TourIndex Name StayTime WindowMode isValid GroupID Path"},
    {"tour.db", "ProjectVideo", "ID ProjectIndex WndNo DeviceID Channel Stream isValid GroupID"},
    {"tour.db", "Groups", "ID Name"},
    {"view.db", "Projects", "ID ProjectID Name WindowMode isValid Path"},
    {"view.db", "ProjectVideo", "ID ProjectID WndNo DeviceID Channel Stream isValid"},
};

TEST_F(StoreSchemaTest, Sqlite3ShowsEveryTableWithItsColumnsInOrder)
{
    CDeviceInfoManager::m_deviceSource = 0;
    CDeviceInfoManager devices;
    CAlarmManager alarms;
    CStorageManager index;
    CTourInfoManager tours;
    CViewProjectInfoManager views;
    CUserInfoManager users;
    ASSERT_TRUE(devices.reopen(userDir()) && alarms.open(userDir()) && index.open(userDir())
        && tours.reopen(userDir()) && views.reopen(userDir()) && users.openInApplicationFolder());
    for (const Table& t : kTables) {
        EXPECT_EQ(tarn::test::sqliteColumns(dbPath(t.file), t.table).join(' '), t.columns)
            << t.file << " " << t.table;
        EXPECT_EQ(tarn::test::fileMode(dbPath(t.file)), 0600u) << t.file;
    }
    EXPECT_EQ(tarn::test::sqliteColumns(appDir() + "/data/users/users.db", "Users").join(' '),
        "ID Name Password Type Right");
}

} // namespace
