#pragma once

// Records of local recordings and of the weekly record plan of a window.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kTarnRecordPathSize = 108;

// One recorded file. Zero it before filling it.
struct TQ_RECORD_INFO {
    std::int64_t DevID;
    std::uint8_t bLocalFile;  // 1 for entries of the local recording index
    std::uint8_t bExtendType; // 1 when the requested file type is above 6
    std::uint8_t reserved0[2];
    std::int32_t nPlayValue;   // the stream value of a playback by file
    std::int32_t nStreamValue; // the stream value of a query or download
    std::uint8_t Type;         // record type; 2 marks a recording whose times the index holds
    std::uint8_t Channel;
    std::uint8_t Wnd;
    std::uint8_t reserved1;
    std::int64_t StartTime; // seconds since 1970
    std::int64_t EndTime;
    char FilePath[kTarnRecordPathSize]; // full path; empty when it does not fit
    std::uint8_t reserved2[4];
    std::int64_t FileSize; // KiB
    char Address[64];      // the device's address at recording time; not indexed
    std::uint8_t reserved3[192];
    std::int32_t Provider; // vendor of the device
    std::uint8_t reserved4[20];
};

static_assert(sizeof(TQ_RECORD_INFO) == 440);
static_assert(offsetof(TQ_RECORD_INFO, nPlayValue) == 12);
static_assert(offsetof(TQ_RECORD_INFO, nStreamValue) == 16);
static_assert(offsetof(TQ_RECORD_INFO, Type) == 20);
static_assert(offsetof(TQ_RECORD_INFO, StartTime) == 24);
static_assert(offsetof(TQ_RECORD_INFO, FilePath) == 40);
static_assert(offsetof(TQ_RECORD_INFO, FileSize) == 152);
static_assert(offsetof(TQ_RECORD_INFO, Address) == 160);
static_assert(offsetof(TQ_RECORD_INFO, Provider) == 416);

// The weekly record plan of one live window.
struct RecordPlanUnit {
    std::int32_t Wnd;
    bool Enable;
    std::int16_t DaysOfWeek;
    std::int64_t Begin; // seconds of the day, 0 to 86399; Begin and End both 0: the whole day
    std::int64_t End;
    std::uint8_t bDaysWeek; // every day: the weekday flags are not consulted
    std::uint8_t bMon;
    std::uint8_t bTue;
    std::uint8_t bWedn;
    std::uint8_t bThur;
    std::uint8_t bFri;
    std::uint8_t bSat;
    std::uint8_t bSun;
};

static_assert(sizeof(RecordPlanUnit) == 32);
static_assert(offsetof(RecordPlanUnit, DaysOfWeek) == 6);
static_assert(offsetof(RecordPlanUnit, Begin) == 8);
static_assert(offsetof(RecordPlanUnit, bDaysWeek) == 24);
