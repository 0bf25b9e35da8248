#include "DataStoreFixture.h"
#include "storage/RecordIndex.h"

#include <QDateTime>

using namespace tarn::test;

namespace {

constexpr long kEight = 8 * 3600;
constexpr long kEighteen = 18 * 3600;

RecordPlanUnit plan(int window, bool enable, long begin, long end)
{
    RecordPlanUnit unit{};
    unit.Wnd = window;
    unit.Enable = enable;
    unit.Begin = begin;
    unit.End = end;
    return unit;
}

// 2025-03-03 is a Monday.
QDateTime monday(int hour, int minute, int second)
{
    return {QDate(2025, 3, 3), QTime(hour, minute, second)};
}

} // namespace

TEST(RecordUnit, RecordsInsideItsSpanOnItsDays)
{
    RecordPlanUnit office = plan(0, true, kEight, kEighteen);
    office.bMon = 1;
    RecordPlanUnit wholeDay = plan(0, true, 0, 0);
    wholeDay.bMon = 1;
    RecordPlanUnit everyDay = plan(0, true, 0, 0);
    everyDay.bDaysWeek = 1;
    const RecordPlanUnit disabled = plan(0, false, 0, 0);

    struct Case {
        const char* what;
        RecordPlanUnit unit;
        QDateTime now;
        bool records;
    } cases[] = {
        {"at the start", office, monday(8, 0, 0), true},
        {"at the end", office, monday(18, 0, 0), true},
        {"a second after", office, monday(18, 0, 1), false},
        {"before", office, monday(7, 59, 59), false},
        {"whole day", wholeDay, monday(23, 59, 59), true},
        {"another day", wholeDay, monday(12, 0, 0).addDays(1), false},
        {"every day", everyDay, monday(12, 0, 0).addDays(3), true},
        {"disabled", disabled, monday(12, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRecordUnit(c.unit).wantsRecording(c.now), c.records) << c.what;
}

TEST_F(DataStoreTest, PlansAreStoredEnabledOrNotAndAWeekdayChangeIsAChange)
{
    loginAs("admin");
    std::vector<std::pair<int, bool>> asked;
    CRecordData::Instance()->setPlanRecorder(
        [&](int window, bool start, const QByteArray&) { asked.emplace_back(window, start); });

    ASSERT_TRUE(CRecordData::Instance()->setPlan(plan(4, false, kEight, kEighteen)));
    RecordPlanUnit enabled = plan(4, true, kEight, kEighteen);
    ASSERT_TRUE(CRecordData::Instance()->setPlan(enabled));
    enabled.bSat = 1;
    ASSERT_TRUE(CRecordData::Instance()->setPlan(enabled));

    QList<RecordPlanUnit> stored;
    ASSERT_TRUE(CStorageManager::Instance()->readAllPlan(stored));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].Enable);
    EXPECT_EQ(stored[0].bSat, 1);

    CRecordUnit* unit = CRecordData::Instance()->planOf(4);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->selectRecord(6));
    EXPECT_FALSE(unit->selectRecord(8));
    unit->checkRecord(monday(9, 0, 0).addDays(5));
    unit->checkRecord(monday(9, 0, 0));
    EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{4, true}, {4, false}}));
}
