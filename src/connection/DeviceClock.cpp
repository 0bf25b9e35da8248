#include "connection/DeviceClock.h"

#include "Global/LocalClock.h"
#include "Global/Log.h"
#include "connection/DaylightSaving.h"
#include "connection/SdkTime.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tarn::connection {
namespace {

constexpr int kSameZoneToleranceMinutes = 3;
constexpr int kSecondsPerMinute = 60;
constexpr int kDaylightShiftSeconds = 3600;

// What the location record keeps for the clock.
struct LocationFields {
    SDK_SYSTEM_TIME clock;
    char between[104];
    std::int32_t dstSwitch; // not 0 when the device keeps daylight saving
    char gap[4];
    tagTarn_DSTPoint dstStart;
    tagTarn_DSTPoint dstEnd;
};
static_assert(sizeof(LocationFields) == kLocationRecordBytes);
static_assert(offsetof(LocationFields, clock) == 0);
static_assert(offsetof(LocationFields, dstSwitch) == 136);
static_assert(offsetof(LocationFields, dstStart) == 144);
static_assert(offsetof(LocationFields, dstEnd) == 168);
static_assert(sizeof(DeviceTimeFields) == sizeof(SDK_SYSTEM_TIME));

LocationFields fieldsOf(const LocationRecord& record)
{
    LocationFields fields{};
    std::memcpy(&fields, record.data(), sizeof fields);
    return fields;
}

const char* const kStampFormat = "yyyyMMdd hhmmss dddd";

// A fixed-date point in the year of `reference`; the point's weekday field holds the day.
QDateTime fixedDate(const tagTarn_DSTPoint& point, const QDateTime& reference)
{
    return QDateTime(QDate(reference.date().year(), point.nMonth, point.nWeekDay),
        QTime(point.nHour, point.nMinute), Qt::UTC);
}

bool inFixedDatePeriod(const tagTarn_DSTPoint& start, const tagTarn_DSTPoint& end, const QDateTime& now)
{
    const QDateTime from = fixedDate(start, now);
    const QDateTime to = fixedDate(end, now);
    qCDebug(lcDevice) << "_____stStartTime1 ___ " << from.toString(QLatin1String(kStampFormat))
                      << "_____stCurTime1\t___ " << now.toString(QLatin1String(kStampFormat))
                      << "_____stEndTime1\t___ " << to.toString(QLatin1String(kStampFormat));
    if (!from.isValid() || !to.isValid())
        return false;
    // A period across the new year (the southern summer) holds from its
    // start to the year's end and from the year's start to its end.
    if (to < from)
        return now >= from || now <= to;
    return from <= now && now <= to;
}

bool inDaylightSaving(const LocationRecord& location)
{
    const LocationFields fields = fieldsOf(location);
    if (fields.dstSwitch == 0)
        return false;
    const SDK_SYSTEM_TIME& clock = fields.clock;
    const QDateTime deviceNow(
        QDate(clock.year, clock.month, clock.day), QTime(clock.hour, clock.minute, clock.second), Qt::UTC);
    if (!deviceNow.isValid())
        return false;
    const tagTarn_DSTPoint& start = fields.dstStart;
    const tagTarn_DSTPoint& end = fields.dstEnd;
    if (start.nWeek == DstFixedDate)
        return inFixedDatePeriod(start, end, deviceNow);
    return isInWeekDay(start, end, deviceNow);
}

DeviceTimeFields universalFields(long seconds)
{
    const std::time_t clock = seconds;
    std::tm parts{};
    ::gmtime_r(&clock, &parts);
    return {parts.tm_year + kTmYearBase, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday, parts.tm_hour,
        parts.tm_min, parts.tm_sec, 0};
}

} // namespace

int localOffsetMinutes(long now)
{
    const std::tm local = localBrokenDown(now);
    const long daylight = local.tm_isdst > 0 ? kDaylightShiftSeconds : 0;
    return static_cast<int>(-(local.tm_gmtoff - daylight) / kSecondsPerMinute);
}

DeviceClockPlan planDeviceClock(
    int deviceOffsetMinutes, int localOffset, const LocationRecord& location, long now)
{
    DeviceClockPlan plan;
    if (std::abs(localOffset - deviceOffsetMinutes) <= kSameZoneToleranceMinutes) {
        plan.localTime = true;
        // The device's clock, field for field as the device keeps it.
        const LocationFields fields = fieldsOf(location);
        std::memcpy(&plan.time, &fields.clock, sizeof plan.time);
        const std::tm local = localBrokenDown(now);
        const std::int32_t weekday = plan.time[3];
        copyCivilFields(
            local, plan.time[0], plan.time[1], plan.time[2], plan.time[4], plan.time[5], plan.time[6]);
        plan.time[3] = weekday;
        plan.time[7] = local.tm_isdst > 0 ? 1 : 0;
        return plan;
    }
    const long shifted = inDaylightSaving(location) ? now + kDaylightShiftSeconds : now;
    plan.time = universalFields(shifted);
    return plan;
}

} // namespace tarn::connection
