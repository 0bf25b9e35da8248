#pragma once

// The records of a device log query as the connection takes and fills them.

#include <cstddef>
#include <cstdint>

// A broken-down device time: year, month (1 to 12), day, weekday (0 Sunday;
// not read in a query), hour, minute, second, unused.
struct tagTarn_LogTime {
    std::int32_t nYear;
    std::int32_t nMonth;
    std::int32_t nDay;
    std::int32_t nWeekDay;
    std::int32_t nHour;
    std::int32_t nMinute;
    std::int32_t nSecond;
    std::int32_t nUnused;
};

// What a query asks for: items of a log type (0 all), from a position of the
// device's log on, made between two device times (both included).
struct tagTarn_LogQuery {
    std::uint32_t nType;
    std::uint32_t nPosition;
    tagTarn_LogTime stStart;
    tagTarn_LogTime stEnd;
};

// One item of the device's log; texts are NUL-terminated within their fields.
struct tagTarn_DeviceLogItem {
    char szType[24];
    char szUser[32];
    char szData[68];
    tagTarn_LogTime stTime;
    std::int32_t nPosition; // its place in the device's log
};

inline constexpr int kDeviceLogPageItems = 128;

// One page as the query fills it: the number of items, then the items.
struct tagTarn_DeviceLogPage {
    std::int32_t nCount;
    tagTarn_DeviceLogItem items[kDeviceLogPageItems];
};

static_assert(sizeof(tagTarn_LogTime) == 32);
static_assert(sizeof(tagTarn_LogQuery) == 72);
static_assert(offsetof(tagTarn_LogQuery, stEnd) == 40);
static_assert(sizeof(tagTarn_DeviceLogItem) == 160);
static_assert(offsetof(tagTarn_DeviceLogItem, szData) == 56);
static_assert(offsetof(tagTarn_DeviceLogItem, stTime) == 124);
static_assert(offsetof(tagTarn_DeviceLogItem, nPosition) == 156);
static_assert(sizeof(tagTarn_DeviceLogPage) == 20484);
