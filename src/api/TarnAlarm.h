#pragma once

// Stored alarm settings of one device channel: one entry per alarm type,
// telling the host what to do when that alarm arrives. The library keeps and
// returns them; it does not act on them.

#include <cstddef>
#include <cstdint>

inline constexpr int kTarnAlarmTypeCount = 12;

// Seconds of the day at which an alarm entry's active span ends by default.
inline constexpr std::int32_t kTarnLastSecondOfDay = 86399;

struct AlarmTypeEntry {
    std::int32_t Type; // equals the entry's position
    std::uint8_t Enable;
    std::uint8_t Sound;
    std::uint8_t MaxWnd;
    std::uint8_t WndAlarmTip;
    std::uint8_t CatchPicEnable;
    std::uint8_t RecordEnable;
    std::uint8_t ShowVideo;
    std::uint8_t reserved0;
    std::int32_t ShowTime;   // seconds of video display
    std::int32_t RecordTime; // seconds of recording
    std::int32_t CatchPicNum;
    std::int32_t IgnoredSecond;
    std::int32_t _nBeginTime; // active span, seconds of the day
    std::int32_t _nEndTime;
    std::int32_t Spare; // carried through, never stored
    std::int32_t PTZType;
    std::int32_t PTZParam;
    char SoundFile[256]; // empty: the default sound of the alarm type in the current language
};

static_assert(sizeof(AlarmTypeEntry) == 304);
static_assert(offsetof(AlarmTypeEntry, ShowTime) == 12);
static_assert(offsetof(AlarmTypeEntry, Spare) == 36);
static_assert(offsetof(AlarmTypeEntry, SoundFile) == 48);

struct AlarmSettings {
    std::int32_t DevID;
    std::int32_t Channel;
    AlarmTypeEntry Entries[kTarnAlarmTypeCount]; // entry k: alarm type k
};

static_assert(sizeof(AlarmSettings) == 3656);
static_assert(offsetof(AlarmSettings, Entries) == 8);
