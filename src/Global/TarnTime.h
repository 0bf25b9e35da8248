#pragma once

#include <cstdint>

// A local calendar date and time as the library's records carry it.
struct tagTarn_Time {
    std::int32_t nYear;    // four digits
    std::int32_t nMonth;   // 1 to 12
    std::int32_t nDay;     // 1 to 31
    std::int32_t nWeekDay; // not read or written by the time helpers
    std::int32_t nHour;
    std::int32_t nMinute;
    std::int32_t nSecond;
};
static_assert(sizeof(tagTarn_Time) == 28);
