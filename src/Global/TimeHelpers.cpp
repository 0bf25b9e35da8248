#include "Global/TimeHelpers.h"

#include "Global/LocalClock.h"

namespace {

void setFields(tagTarn_Time& out, const std::tm& parts)
{
    copyCivilFields(parts, out.nYear, out.nMonth, out.nDay, out.nHour, out.nMinute, out.nSecond);
}

} // namespace

void LongToNetTime(tagTarn_Time& out, long time) { setFields(out, localBrokenDown(time)); }

long NetTimeToLong(const tagTarn_Time& in)
{
    return localStandardSeconds(in.nYear, in.nMonth, in.nDay, in.nHour, in.nMinute, in.nSecond);
}

int GetNextDay(tagTarn_Time in, tagTarn_Time& out)
{
    setFields(out, addCalendarDays(in.nYear, in.nMonth, in.nDay, in.nHour, in.nMinute, in.nSecond, 1));
    return 0;
}
