#pragma once

#include <cstddef>
#include <cstdint>

// One record of a device's own log as the host receives it.
struct tagTarn_LogInfo {
    std::uint32_t nReplay; // 0 read from the device just now, 1 replayed from a kept page
    std::uint32_t nKind;   // classification of the log item
    std::int32_t nYear;
    std::int32_t nMonth;
    std::int32_t nDay;
    std::int32_t nUnused1;
    std::int32_t nHour;
    std::int32_t nMinute;
    std::int32_t nSecond;
    std::int32_t nUnused2;
    std::int64_t lDeviceID;
    std::int32_t nUnused3;
    char szText1[64];
    std::uint32_t nPageRecords; // records of the page, for replayed records; 0 otherwise
    char szText2[256];
    std::int32_t nSubCode;
    std::int32_t nUnused4;
};
using Tarn_LogInfo = tagTarn_LogInfo;

static_assert(sizeof(tagTarn_LogInfo) == 384);
static_assert(offsetof(tagTarn_LogInfo, nKind) == 4);
static_assert(offsetof(tagTarn_LogInfo, nYear) == 8);
static_assert(offsetof(tagTarn_LogInfo, nHour) == 24);
static_assert(offsetof(tagTarn_LogInfo, lDeviceID) == 40);
static_assert(offsetof(tagTarn_LogInfo, szText1) == 52);
static_assert(offsetof(tagTarn_LogInfo, nPageRecords) == 116);
static_assert(offsetof(tagTarn_LogInfo, szText2) == 120);
static_assert(offsetof(tagTarn_LogInfo, nSubCode) == 376);
