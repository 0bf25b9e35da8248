#pragma once

// Local-time conversions for the SDK's own time records (kostra.h), for the
// files that talk to the SDK directly.

#include "Global/LocalClock.h"
#include "Global/LocalSeconds.h"

#include "kostra.h"

namespace tarn::connection {

inline KOSTRA_TIME kostraTime(long seconds)
{
    const std::tm t = localBrokenDown(seconds);
    return {t.tm_year + kTmYearBase, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

inline SDK_SYSTEM_TIME sdkTime(long seconds)
{
    const std::tm t = localBrokenDown(seconds);
    return {t.tm_year + kTmYearBase, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec,
        t.tm_isdst > 0};
}

inline KOSTRA_PIC_TIME pictureTime(long seconds)
{
    const std::tm t = localBrokenDown(seconds);
    return {t.tm_year + kTmYearBase, t.tm_mon + 1, t.tm_mday, 0, t.tm_hour, t.tm_min, t.tm_sec};
}

inline long secondsOf(const KOSTRA_TIME& t)
{
    return localSeconds(t.dwYear, t.dwMonth, t.dwDay, t.dwHour, t.dwMinute, t.dwSecond);
}

} // namespace tarn::connection
