#pragma once

#include <cstdint>

// The broken-down time records of the device network SDK, and the
// daylight-saving rule point of a device's time-zone settings. Their layouts
// cross the SDK's interface.

struct SDK_SYSTEM_TIME {
    std::int32_t year;  // e.g. 2024
    std::int32_t month; // 1 to 12
    std::int32_t day;   // 1 to 31
    std::int32_t wday;  // 0 = Sunday to 6
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t isdst; // daylight-saving flag
};
static_assert(sizeof(SDK_SYSTEM_TIME) == 32);

struct KOSTRA_TIME {
    std::int32_t year;
    std::int32_t month; // 1 to 12
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
};
static_assert(sizeof(KOSTRA_TIME) == 24);

// Week values of a daylight-saving point.
enum DstWeek : std::int32_t {
    DstFixedDate = 0, // nWeekDay holds the day of the month
    DstFirstWeek = 1, // 1 to 4: first to fourth such weekday of the month
    DstLastWeek = 5,  // the last such weekday of the month
};

struct tagTarn_DSTPoint {
    std::int32_t nYear;    // not used by the computation
    std::int32_t nMonth;   // 1 to 12
    std::int32_t nWeek;    // DstWeek
    std::int32_t nWeekDay; // 0 = Sunday to 6 = Saturday; the day for fixed dates
    std::int32_t nHour;
    std::int32_t nMinute;
};
static_assert(sizeof(tagTarn_DSTPoint) == 24);
