// The connection layer's tables and the device clock plan, without a device.

#include "connection/DeviceClock.h"
#include "connection/DeviceCodes.h"
#include "connection/SocketInterFace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

TEST(DeviceCodes, AlarmMessagesMapToAlarmCodes)
{
    struct Case {
        int type;
        int event;
        unsigned long length;
        std::optional<long> code;
    };
    const Case cases[] = {
        {1, 5, 40, 0}, {1, 2, 40, 1}, {1, 4, 40, 2}, {1, 40, 40, 9}, {1, 42, 40, 11}, {1, 0, 40, 13},
        {1, 41, 40, 13}, {2, 99, 0, 12}, {3, 4, 40, std::nullopt},
        {1, 4, 7, std::nullopt}, // too short to hold the event word
    };
    for (const Case& c : cases) {
        int32_t record[10] = {0, c.event};
        EXPECT_EQ(alarmCodeOfMessage(c.type, reinterpret_cast<const char*>(record), c.length), c.code)
            << c.type << " " << c.event << " " << c.length;
    }
    EXPECT_EQ(alarmCodeOfMessage(1, nullptr, 40), std::nullopt);
}

TEST(DeviceCodes, LanguageNamesAreCaseSensitive)
{
    EXPECT_EQ(languageNumber("Portugues(Br)"), 23);
    EXPECT_EQ(languageNumber("Brazilian"), 23);
    EXPECT_EQ(languageNumber("Hebrew"), 24);
    EXPECT_EQ(languageNumber("english"), 0);
    EXPECT_EQ(languageNumber(""), 0);
}

TEST(ConnectionFactory, ServesTheMakersVendorsOnly)
{
    EXPECT_EQ(ISocketInterFace::CreateObject(Tarn_DeviceCamera, Tarn_Vendor_Other), nullptr);
    ISocketInterFace::DeleteObject(Tarn_DeviceCamera, Tarn_Vendor_Other); // nothing to delete
    EXPECT_TRUE(isSdkVendor(10));
    EXPECT_FALSE(isSdkVendor(5));
}

using tarn::connection::LocationRecord;
using tarn::connection::planDeviceClock;

struct DstPoint {
    int32_t year, month, week, weekday, hour, minute;
};

LocationRecord location(std::array<int32_t, 6> clock, DstPoint start, DstPoint end, bool daylight = true)
{
    LocationRecord record{};
    const int32_t fields[8] = {clock[0], clock[1], clock[2], 0, clock[3], clock[4], clock[5], 0};
    std::memcpy(record.data(), fields, sizeof fields);
    const int32_t on = daylight ? 1 : 0;
    std::memcpy(record.data() + 136, &on, sizeof on);
    std::memcpy(record.data() + 144, &start, sizeof start);
    std::memcpy(record.data() + 168, &end, sizeof end);
    return record;
}

int32_t utcHour(long seconds)
{
    const std::time_t clock = seconds;
    std::tm parts{};
    ::gmtime_r(&clock, &parts);
    return parts.tm_hour;
}

TEST(DeviceClock, ANearbyOffsetKeepsLocalTime)
{
    const long now = 1'700'000'000;
    const LocationRecord none = location({2024, 1, 1, 0, 0, 0}, {}, {}, false);
    EXPECT_TRUE(planDeviceClock(-480, -482, none, now).localTime);
    EXPECT_TRUE(planDeviceClock(-480, -477, none, now).localTime);
    const auto far = planDeviceClock(-480, -484, none, now);
    EXPECT_FALSE(far.localTime);
    EXPECT_EQ(far.time[4], utcHour(now));
}

TEST(DeviceClock, DaylightSavingAddsAnHourInsideItsPeriod)
{
    const long now = 1'700'000'000;
    struct Case {
        const char* name;
        std::array<int32_t, 6> deviceClock;
        DstPoint start;
        DstPoint end;
        bool shifted;
    };
    const Case cases[] = {
        {"fixed dates, at the end", {2024, 10, 1, 3, 0, 0}, {0, 4, 0, 1, 2, 0}, {0, 10, 0, 1, 3, 0}, true},
        {"fixed dates, after the end", {2024, 10, 2, 3, 0, 0}, {0, 4, 0, 1, 2, 0}, {0, 10, 0, 1, 3, 0},
            false},
        {"fixed dates across the new year, January", {2024, 1, 15, 0, 0, 0}, {0, 10, 0, 1, 2, 0},
            {0, 4, 0, 1, 3, 0}, true},
        {"fixed dates across the new year, June", {2024, 6, 15, 0, 0, 0}, {0, 10, 0, 1, 2, 0},
            {0, 4, 0, 1, 3, 0}, false},
        {"week rules, summer", {2024, 7, 1, 12, 0, 0}, {0, 3, 5, 0, 2, 0}, {0, 10, 5, 0, 3, 0}, true},
        {"week rules, winter", {2024, 12, 1, 12, 0, 0}, {0, 3, 5, 0, 2, 0}, {0, 10, 5, 0, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = planDeviceClock(0, -600, location(c.deviceClock, c.start, c.end), now);
        ASSERT_FALSE(plan.localTime);
        EXPECT_EQ(plan.time[4], utcHour(c.shifted ? now + 3600 : now));
    }
}

} // namespace
