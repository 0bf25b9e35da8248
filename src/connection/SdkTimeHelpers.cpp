#include "connection/SdkTimeHelpers.h"

#include "Global/LocalClock.h"

namespace {

template <typename Record> void setDateAndTime(Record& out, const std::tm& parts)
{
    copyCivilFields(parts, out.year, out.month, out.day, out.hour, out.minute, out.second);
}

template <typename Record> long standardSeconds(const Record& in)
{
    return localStandardSeconds(in.year, in.month, in.day, in.hour, in.minute, in.second);
}

} // namespace

void LongToNetTime(SDK_SYSTEM_TIME& out, long seconds)
{
    const std::tm parts = localBrokenDown(seconds);
    setDateAndTime(out, parts);
    out.wday = parts.tm_wday;
    out.isdst = parts.tm_isdst;
}

long NetTimeToLong(const SDK_SYSTEM_TIME& in) { return standardSeconds(in); }

void LongToNetTime(KOSTRA_TIME& out, long seconds) { setDateAndTime(out, localBrokenDown(seconds)); }

long NetTimeToLong(const KOSTRA_TIME& in) { return standardSeconds(in); }
