#include "Global/LocalClock.h"

std::tm civilFields(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - kTmYearBase;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return parts;
}

std::tm localBrokenDown(long seconds)
{
    const std::time_t t = seconds;
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

long localStandardSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts = civilFields(year, month, day, hour, minute, second);
    parts.tm_isdst = 0;
    return static_cast<long>(std::mktime(&parts));
}

std::tm addCalendarDays(int year, int month, int day, int hour, int minute, int second, int days)
{
    // Calendar arithmetic in UTC, where every day has 86400 seconds.
    std::tm parts = civilFields(year, month, day + days, hour, minute, second);
    const std::time_t normalised = timegm(&parts);
    std::tm result{};
    gmtime_r(&normalised, &result);
    return result;
}

void copyCivilFields(const std::tm& parts, std::int32_t& year, std::int32_t& month, std::int32_t& day,
    std::int32_t& hour, std::int32_t& minute, std::int32_t& second)
{
    year = parts.tm_year + kTmYearBase;
    month = parts.tm_mon + 1;
    day = parts.tm_mday;
    hour = parts.tm_hour;
    minute = parts.tm_min;
    second = parts.tm_sec;
}
