#pragma once

#include <cstdint>
#include <ctime>

constexpr int kTmYearBase = 1900; // tm_year counts from here

// The process's local-time conversions in a thread-safe form. The time zone
// is the process's (TZ); the helpers of both time records rest on these two.

// A broken-down time of a date and time (month 1 to 12, four-digit year),
// with the daylight-saving flag 0 and the other fields unset.
std::tm civilFields(int year, int month, int day, int hour, int minute, int second);

// The broken-down local time of calendar seconds (tm_mon counts from 0).
std::tm localBrokenDown(long seconds);

// The calendar seconds of a local date and time read as standard time
// (daylight-saving flag 0): in summer this is one hour later than the clock
// would say. Fields out of range are carried over, as mktime does.
long localStandardSeconds(int year, int month, int day, int hour, int minute, int second);

// The date `days` calendar days after the given one, with the time of day
// kept, whatever daylight-saving change lies between.
std::tm addCalendarDays(int year, int month, int day, int hour, int minute, int second, int days);

// Copies the calendar fields of `parts` into a record's fields (month 1 to 12,
// four-digit year).
void copyCivilFields(const std::tm& parts, std::int32_t& year, std::int32_t& month, std::int32_t& day,
    std::int32_t& hour, std::int32_t& minute, std::int32_t& second);
