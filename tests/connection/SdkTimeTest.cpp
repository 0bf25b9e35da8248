#include "ScopedTimeZone.h"
#include "connection/SdkTimeHelpers.h"

#include <gtest/gtest.h>

TEST(SdkTime, SystemTimeCarriesWeekdayAndDaylightFlagOut)
{
    tarn::test::ScopedTimeZone zone("Europe/Berlin");
    SDK_SYSTEM_TIME time{};
    LongToNetTime(time, 1719831600L); // 2024-07-01 11:00 UTC, a Monday
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.month, 7);
    EXPECT_EQ(time.day, 1);
    EXPECT_EQ(time.wday, 1);
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 0);
    EXPECT_EQ(time.second, 0);
    EXPECT_EQ(time.isdst, 1);

    // Read back as standard time, whatever the record's flag says.
    EXPECT_EQ(NetTimeToLong(time), 1719831600L + 3600);
    time.wday = 5;
    time.isdst = 0;
    EXPECT_EQ(NetTimeToLong(time), 1719831600L + 3600);
}

TEST(SdkTime, ShortRecordRoundTripsInWinter)
{
    tarn::test::ScopedTimeZone zone("Europe/Berlin");
    const long seconds = 1705316407L; // 2024-01-15 11:00:07 UTC
    KOSTRA_TIME time{};
    LongToNetTime(time, seconds);
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.month, 1);
    EXPECT_EQ(time.day, 15);
    EXPECT_EQ(time.hour, 12);
    EXPECT_EQ(time.second, 7);
    EXPECT_EQ(NetTimeToLong(time), seconds);
}
