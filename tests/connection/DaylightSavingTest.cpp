#include "connection/DaylightSaving.h"

#include <gtest/gtest.h>

namespace {

tagTarn_DSTPoint point(int month, int week, int weekday, int hour, int minute = 0)
{
    return tagTarn_DSTPoint{0, month, week, weekday, hour, minute};
}

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

constexpr int kSunday = 0;

} // namespace

TEST(DaylightSaving, PointsFallOnTheRightDayOfTheReferenceYear)
{
    struct Case {
        tagTarn_DSTPoint point;
        QDateTime expected;
    };
    const Case cases[] = {
        {point(3, DstLastWeek, kSunday, 2), utc(2024, 3, 31, 2)},
        {point(10, 1, kSunday, 3, 30), utc(2024, 10, 6, 3, 30)},
        {point(10, 4, kSunday, 3), utc(2024, 10, 27, 3)},
        {point(2, DstLastWeek, 4, 0), utc(2024, 2, 29)},   // leap year: Thursday the 29th
        {point(10, DstLastWeek, 3, 0), utc(2024, 10, 30)}, // last Wednesday, before the month's last day
        {point(9, 1, 1, 0), utc(2024, 9, 2)},              // first Monday; the 1st is a Sunday
        {point(9, 1, kSunday, 0), utc(2024, 9, 1)},        // first Sunday is the 1st itself
        {point(9, 2, 9, 0), utc(2024, 9, 14)},             // weekdays above 6 count as Saturday
    };
    const QDateTime reference = utc(2024, 6, 15, 12, 34, 56);
    for (const Case& c : cases) {
        EXPECT_EQ(GetDateTime(c.point, reference), c.expected)
            << "month " << c.point.nMonth << " week " << c.point.nWeek << " weekday " << c.point.nWeekDay;
    }
    EXPECT_FALSE(GetDateTime(point(13, 1, kSunday, 0), reference).isValid());
}

TEST(DaylightSaving, NorthernPeriodIncludesBothEnds)
{
    const tagTarn_DSTPoint start = point(3, DstLastWeek, kSunday, 2);
    const tagTarn_DSTPoint end = point(10, DstLastWeek, kSunday, 3);
    struct Case {
        QDateTime now;
        bool inPeriod;
    };
    const Case cases[] = {
        {utc(2024, 3, 31, 2), true},
        {utc(2024, 10, 27, 3), true},
        {utc(2024, 7, 1), true},
        {utc(2024, 3, 31, 1, 59, 59), false},
        {utc(2024, 10, 27, 3, 0, 1), false},
        {utc(2024, 1, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInWeekDay(start, end, c.now), c.inPeriod) << c.now.toString().toStdString();
}

TEST(DaylightSaving, SouthernPeriodCrossesTheNewYear)
{
    const tagTarn_DSTPoint start = point(10, 1, kSunday, 2); // first Sunday of October
    const tagTarn_DSTPoint end = point(4, 1, kSunday, 3);    // first Sunday of April
    struct Case {
        QDateTime now;
        bool inPeriod;
    };
    const Case cases[] = {
        {utc(2024, 1, 15), true},
        {utc(2024, 12, 25), true},
        {utc(2024, 10, 6, 2), true},
        {utc(2024, 4, 7, 3), true},
        {utc(2024, 4, 7, 3, 0, 1), false},
        {utc(2024, 7, 1), false},
        {utc(2024, 10, 6, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInWeekDay(start, end, c.now), c.inPeriod) << c.now.toString().toStdString();
}

TEST(DaylightSaving, PointsWithoutAMomentAreNeverInThePeriod)
{
    EXPECT_FALSE(isInWeekDay(point(0, 1, kSunday, 2), point(10, 1, kSunday, 2), utc(2024, 6, 1)));
    EXPECT_FALSE(isInWeekDay(point(3, 1, kSunday, 25), point(10, 1, kSunday, 2), utc(2024, 6, 1)));
}
