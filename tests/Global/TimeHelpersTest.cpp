#include "Global/TimeHelpers.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

tagTarn_Time at(int year, int month, int day, int hour, int minute, int second)
{
    return tagTarn_Time{year, month, day, -1, hour, minute, second};
}

void expectSame(const tagTarn_Time& actual, const tagTarn_Time& expected)
{
    EXPECT_EQ(actual.nYear, expected.nYear);
    EXPECT_EQ(actual.nMonth, expected.nMonth);
    EXPECT_EQ(actual.nDay, expected.nDay);
    EXPECT_EQ(actual.nHour, expected.nHour);
    EXPECT_EQ(actual.nMinute, expected.nMinute);
    EXPECT_EQ(actual.nSecond, expected.nSecond);
}

} // namespace

TEST(TimeHelpers, CalendarSecondsAreReadAsLocalStandardTime)
{
    tarn::test::ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(NetTimeToLong(at(2024, 1, 15, 12, 0, 0)), 1705316400L) << "11:00 UTC in winter";
    EXPECT_EQ(NetTimeToLong(at(2024, 7, 1, 12, 0, 0)), 1719831600L)
        << "standard time: 11:00 UTC in summer too";

    tagTarn_Time out = at(0, 0, 0, 0, 0, 0);
    out.nWeekDay = 42;
    LongToNetTime(out, 1705316400L);
    expectSame(out, at(2024, 1, 15, 12, 0, 0));
    EXPECT_EQ(out.nWeekDay, 42) << "the fourth field is not touched";
    LongToNetTime(out, 1719831600L);
    expectSame(out, at(2024, 7, 1, 13, 0, 0)); // the clock shows summer time
}

TEST(TimeHelpers, NextDayKeepsTheTimeOfDayAcrossMonthsYearsAndClockChanges)
{
    tarn::test::ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        tagTarn_Time day;
        tagTarn_Time next;
    };
    const Case cases[] = {
        {at(2024, 2, 28, 23, 30, 0), at(2024, 2, 29, 23, 30, 0)},
        {at(2023, 2, 28, 23, 30, 0), at(2023, 3, 1, 23, 30, 0)},
        {at(2023, 12, 31, 10, 0, 0), at(2024, 1, 1, 10, 0, 0)},
        {at(2024, 3, 30, 10, 0, 0), at(2024, 3, 31, 10, 0, 0)}, // the clock goes forward in between
        {at(2024, 7, 1, 10, 0, 0), at(2024, 7, 2, 10, 0, 0)},   // summer
        {at(2024, 10, 26, 2, 30, 0), at(2024, 10, 27, 2, 30, 0)},
    };
    for (const Case& c : cases) {
        tagTarn_Time next{};
        EXPECT_EQ(GetNextDay(c.day, next), 0);
        expectSame(next, c.next);
    }
}
