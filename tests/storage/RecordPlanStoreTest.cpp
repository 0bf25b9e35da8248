#include "Global/PasswordRoutines.h"
#include "RecordPlanTestSupport.h"

#include <array>
#include <vector>

using tarn::test::planSlot;
using tarn::test::planTime;
using tarn::test::RecordPlanTest;
using tarn::test::sameTime;

namespace {

using RecordPlanStoreTest = RecordPlanTest;

QString storedForm(const char* clear)
{
    char stored[256] = {};
    EXPECT_EQ(BlowfishEncrypt(clear, stored, true), 1);
    return QString::fromLatin1(stored);
}

std::vector<tagTarn_RecordPlanDevice> listedSlots(CRecordPlanManager& store)
{
    std::vector<tagTarn_RecordPlanDevice> out(kTarnRecordPlanSlots);
    out.resize(static_cast<std::size_t>(store.getAllRecordPlanDevices(out.data(), 0)));
    return out;
}

TEST_F(RecordPlanStoreTest, NewSlotTakesTheDatabaseIdAndAnExistingIdIsRewritten)
{
    tagTarn_RecordPlanDevice slot = planSlot(17, 5, 0);
    ASSERT_TRUE(store().insertDevice(&slot));
    EXPECT_EQ(slot.ID, 1) << "a new row's id is the database's, whatever the caller set";
    tagTarn_RecordPlanDevice second = planSlot(0, 6, 1);
    ASSERT_TRUE(store().insertDevice(&second));
    EXPECT_EQ(second.ID, 2);

    slot.RecordChannel = 3;
    ASSERT_TRUE(store().insertDevice(&slot));
    EXPECT_EQ(slot.ID, 1);
    EXPECT_EQ(sql("SELECT ID, DeviceID, RecordChannel FROM Devices ORDER BY ID;"), "1|5|3\n2|6|1");
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 3, Tarn_RecordPlanFromMemory), 1);
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromMemory), 0);

    tagTarn_RecordPlanDevice missing = planSlot(9, 7, 0);
    EXPECT_FALSE(store().updateDevice(&missing)) << "no row 9 to rewrite";
    EXPECT_EQ(store().isExistingDeviceOnRecordPlanByID(7, Tarn_RecordPlanFromMemory), false);
    EXPECT_FALSE(store().insertDevice(nullptr));

    // Removal goes by device channel in the table, by all three in memory.
    tagTarn_RecordPlanDevice other = planSlot(2, 5, 3);
    ASSERT_TRUE(store().removeDevice(&other));
    EXPECT_EQ(sql("SELECT ID FROM Devices;"), "2");
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 3, Tarn_RecordPlanFromMemory), 1);
    ASSERT_TRUE(store().removeDevice(&slot));
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 3, Tarn_RecordPlanFromMemory), 0);
}

TEST_F(RecordPlanStoreTest, PasswordIsStoredEncipheredAndAHandedOutFormIsKept)
{
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0, "secret");
    ASSERT_TRUE(store().insertDevice(&slot));
    const QString stored = storedForm("secret");
    EXPECT_EQ(sql("SELECT Password FROM Devices;"), stored);
    EXPECT_STREQ(slot.Password, "secret") << "the caller keeps its clear text";

    // Read, edited and saved: the password comes back in its stored form.
    ASSERT_TRUE(store().readAllDevices());
    std::vector<tagTarn_RecordPlanDevice> listed = listedSlots(store());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(QString::fromLatin1(listed[0].Password), stored);
    std::strcpy(listed[0].Name, "yard");
    ASSERT_TRUE(store().insertDevice(&listed[0]));
    ASSERT_TRUE(store().updateDevice(&listed[0]));
    EXPECT_EQ(sql("SELECT Name, Password FROM Devices;"), "yard|" + stored);

    std::strcpy(listed[0].Password, "changed");
    ASSERT_TRUE(store().updateDevice(&listed[0]));
    EXPECT_EQ(sql("SELECT Password FROM Devices;"), storedForm("changed"));
}

TEST_F(RecordPlanStoreTest, ReloadTakesTheFirst36RowsAndListsOnlyAssignedSlots)
{
    store(); // makes the tables
    for (int n = 1; n <= 40; ++n) {
        const bool cleared = n % 10 == 0;
        sql(QStringLiteral(
            "INSERT INTO Devices(DeviceID,Name,Port,UserName,RecordChannel,LoginType,StreamType) "
            "VALUES(%1,'%2',1,'u',%3,0,%4);")
                .arg(cleared ? -1 : 100 + n)
                .arg(QString(80, QLatin1Char('n')))
                .arg(cleared ? -1 : 0)
                .arg(n % 2));
    }
    ASSERT_TRUE(store().readAllDevices());
    const std::vector<tagTarn_RecordPlanDevice> listed = listedSlots(store());
    ASSERT_EQ(listed.size(), 33u) << "rows 1 to 36 without the cleared 10, 20 and 30";
    EXPECT_EQ(listed.front().ID, 1);
    EXPECT_EQ(listed.back().ID, 36);
    EXPECT_EQ(std::strlen(listed.front().Name), 63u) << "a long text is cut to its field less one";
    EXPECT_EQ(store().isExistingDeviceOnRecordPlanByID(137, Tarn_RecordPlanFromMemory), false);
    EXPECT_EQ(store().isExistingDeviceOnRecordPlanByID(137, Tarn_RecordPlanFromDatabase), true);
    EXPECT_TRUE(store().getStreamTypeByDeviceIDandChannel(101, 0));
    EXPECT_FALSE(store().getStreamTypeByDeviceIDandChannel(102, 0));
    EXPECT_FALSE(store().getStreamTypeByDeviceIDandChannel(999, 0));
}

TEST_F(RecordPlanStoreTest, LookupsAnswerFromTheSourceTheyAreGiven)
{
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 2);
    ASSERT_TRUE(store().insertDevice(&slot));
    // Written by the other client: only the database knows it until a reload.
    sql("INSERT INTO Devices(DeviceID,Name,Port,UserName,RecordChannel,LoginType) VALUES(8,'n',1,'u',4,0);");
    tagTarn_RecordPlanTime time = planTime(8, 4);
    ASSERT_TRUE(store().insertRecordPlanTime(&time));

    struct Case {
        int source;
        bool knowsFive, knowsEight;
        int slotOfFive, slotOfEight, timeOfEight;
    };
    const Case cases[] = {
        {Tarn_RecordPlanFromDatabase, true, true, 1, 2, 1},
        {Tarn_RecordPlanFromMemory, true, false, 1, 0, 0},
        {2, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(store().isExistingDeviceOnRecordPlanByID(5, c.source), c.knowsFive);
        EXPECT_EQ(store().isExistingDeviceOnRecordPlanByID(8, c.source), c.knowsEight);
        EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 2, c.source), c.slotOfFive);
        EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(8, 4, c.source), c.slotOfEight);
        tagTarn_RecordPlanTime out{};
        EXPECT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 8, 4, c.source), c.timeOfEight);
    }
    ASSERT_TRUE(store().readAllDevices());
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(8, 4, Tarn_RecordPlanFromMemory), 2);
}

TEST_F(RecordPlanStoreTest, FailedReadsAndWritesAreReportedAndKeepWhatWasThere)
{
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0);
    ASSERT_TRUE(store().insertDevice(&slot));
    ASSERT_TRUE(store().readAllDevices());
    sql("DROP TABLE Devices; DROP TABLE Time;");

    EXPECT_FALSE(store().readAllDevices());
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromMemory), 1)
        << "a failed reload keeps the slots";
    tagTarn_RecordPlanTime time = planTime(5, 0);
    EXPECT_FALSE(store().insertRecordPlanTime(&time));
    EXPECT_FALSE(store().updateRecordPlanTime(&time, 0));
    EXPECT_FALSE(store().readAllRecordPlanTime());
    EXPECT_FALSE(store().insertDevice(&slot));
    EXPECT_FALSE(store().removeDevice(&slot));
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromMemory), 1);
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromDatabase), 0);
}

TEST_F(RecordPlanStoreTest, WriteOfSeveralRowsThatFailsMidwayLeavesNoneOfThem)
{
    std::array slots{planSlot(0, 5, 0), planSlot(0, 5, 1)};
    for (tagTarn_RecordPlanDevice& slot : slots)
        ASSERT_TRUE(store().insertDevice(&slot));
    tagTarn_RecordPlanTime kept = planTime(5, 1);
    ASSERT_TRUE(store().insertRecordPlanTime(&kept));
    ASSERT_TRUE(store().readAllDevices());
    const QString before = sql("SELECT * FROM Devices; SELECT * FROM Time;");

    // Day 3 of any week, and the times of channel 1, cannot be written.
    sql("CREATE TRIGGER no_day_3 BEFORE INSERT ON Time WHEN NEW.WeekDay = 3 BEGIN SELECT RAISE(ABORT, 'x'); "
        "END;"
        "CREATE TRIGGER keep_1 BEFORE DELETE ON Time WHEN OLD.Channel = 1 BEGIN SELECT RAISE(ABORT, 'x'); "
        "END;");
    tagTarn_RecordPlanTime week = planTime(6, 0);
    EXPECT_FALSE(store().insertRecordPlanTime(&week));
    EXPECT_FALSE(store().removeRecordPlanTimeByID(5)) << "channel 1's times cannot go";
    EXPECT_EQ(sql("SELECT * FROM Devices; SELECT * FROM Time;"), before);
    EXPECT_EQ(store().getAllRecordPlanDevices(std::vector<tagTarn_RecordPlanDevice>(36).data(), 0), 2);
}

TEST_F(RecordPlanStoreTest, ReloadForAnotherClientTypeLeavesNoSlots)
{
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0);
    ASSERT_TRUE(store().insertDevice(&slot));
    setClientType(2);
    EXPECT_TRUE(store().readAllDevices());
    EXPECT_TRUE(listedSlots(store()).empty());
}

TEST_F(RecordPlanStoreTest, WeeklyTimesRoundTripAndMergeIntoMemory)
{
    tagTarn_RecordPlanTime time = planTime(5, 1);
    ASSERT_TRUE(store().insertRecordPlanTime(&time));
    EXPECT_EQ(sql("SELECT count(*) FROM Time WHERE DeviceID=5 AND Channel=1;"), "7");
    EXPECT_EQ(sql("SELECT PeriodNum, RecordType_1, StartTime_1, EndTime_5 FROM Time WHERE WeekDay=2;"),
        "3|1|7210|7255");
    tagTarn_RecordPlanTime out{};
    ASSERT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 5, 1, Tarn_RecordPlanFromDatabase), 1);
    EXPECT_TRUE(sameTime(out, time));

    time = planTime(5, 1, 100);
    ASSERT_TRUE(store().insertRecordPlanTime(&time)) << "existing days are rewritten";
    EXPECT_EQ(sql("SELECT count(*) FROM Time;"), "7");

    EXPECT_FALSE(store().updateRecordPlanTime(&time, 7));
    const tagTarn_RecordPlanTime later = planTime(5, 1, 200);
    tagTarn_RecordPlanTime oneDay = time;
    oneDay.Days[4] = later.Days[4];
    ASSERT_TRUE(store().updateRecordPlanTime(&oneDay, 4));
    EXPECT_EQ(sql("SELECT WeekDay FROM Time WHERE StartTime_0 = 200 + 3600 * WeekDay;"), "4");
    tagTarn_RecordPlanTime all = later;
    ASSERT_TRUE(store().updateRecordPlanTime(&all, kTarnRecordPlanAllDays));
    EXPECT_EQ(sql("SELECT count(*) FROM Time WHERE StartTime_0 = 200 + 3600 * WeekDay;"), "7");

    // Memory takes rows over day by day; a row outside the week is skipped.
    sql("INSERT INTO Time(DeviceID,Channel,WeekDay,PeriodNum,RecordType_0,StartTime_0,EndTime_0,RecordType_1,"
        "StartTime_1,EndTime_1,RecordType_2,StartTime_2,EndTime_2,RecordType_3,StartTime_3,EndTime_3,"
        "RecordType_4,StartTime_4,EndTime_4,RecordType_5,StartTime_5,EndTime_5) "
        "VALUES(5,1,9,6,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9);");
    EXPECT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 5, 1, Tarn_RecordPlanFromMemory), 0);
    ASSERT_TRUE(store().readAllRecordPlanTime());
    ASSERT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 5, 1, Tarn_RecordPlanFromMemory), 1);
    EXPECT_TRUE(sameTime(out, later));
    ASSERT_TRUE(store().removeRecordPlanTime(&all));
    EXPECT_EQ(sql("SELECT count(*) FROM Time WHERE WeekDay < 7;"), "0");
    EXPECT_FALSE(store().readAllRecordPlanTime());
    ASSERT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 5, 1, Tarn_RecordPlanFromMemory), 1)
        << "an entry whose rows are gone stays in memory";
}

TEST_F(RecordPlanStoreTest, RemovingADevicesTimesClearsItsSlotsAndKeepsTheirRows)
{
    std::array slots{planSlot(0, 5, 0), planSlot(0, 5, 1), planSlot(0, 6, 0)};
    for (tagTarn_RecordPlanDevice& slot : slots)
        ASSERT_TRUE(store().insertDevice(&slot));
    for (const auto& [device, channel] : {std::pair{5, 0}, {5, 1}, {5, 7}, {6, 0}}) {
        tagTarn_RecordPlanTime time = planTime(device, channel);
        ASSERT_TRUE(store().insertRecordPlanTime(&time));
    }

    ASSERT_TRUE(store().removeRecordPlanTimeByID(5));
    EXPECT_EQ(sql("SELECT ID, DeviceID, RecordChannel, Name FROM Devices ORDER BY ID;"),
        "1|-1|-1|\n2|-1|-1|\n3|6|0|gate");
    EXPECT_EQ(sql("SELECT DISTINCT DeviceID, Channel FROM Time ORDER BY DeviceID, Channel;"), "5|7\n6|0")
        << "only the times of the cleared channels go";
    const std::vector<tagTarn_RecordPlanDevice> listed = listedSlots(store());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].DeviceID, 6);
}

TEST_F(RecordPlanStoreTest, DatabaseThatCannotBeOpenedIsReportedAndFailsEveryStatement)
{
    QStringList reported;
    tarn::storage::setStoreErrorReporter([&](const QString& text) { reported << text; });
    ASSERT_TRUE(QDir().mkpath(db())) << "a folder where the file should be";
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0);
    EXPECT_FALSE(store().insertDevice(&slot));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FALSE(reported[0].isEmpty());
    EXPECT_FALSE(store().readAllDevices());
    EXPECT_FALSE(store().readAllRecordPlanTime());
    EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromDatabase), 0);
}

TEST_F(RecordPlanStoreTest, CloudAccountGetsNoTables)
{
    CDeviceInfoManager::m_deviceSource = Account_Cloud;
    store().CreateTable(0);
    EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master;"), "0");
    CDeviceInfoManager::m_deviceSource = Account_Local;
    store().CreateTable(1);
    store().CreateTable(5);
    EXPECT_EQ(
        sql("SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence';"), "Time");
}

} // namespace
