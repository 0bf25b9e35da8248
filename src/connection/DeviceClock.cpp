#include "connection/DeviceClock.h"

#include "Global/LocalClock.h"
#include "Global/Log.h"
#include "connection/DaylightSaving.h"
#include "connection/SdkTime.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tarn::connection {
namespace {

constexpr int kSameZoneToleranceMinutes = 3;
constexpr int kSecondsPerMinute = 60;
constexpr int kDaylightShiftSeconds = 3600;

// Where the location record keeps what the clock needs.
constexpr std::size_t kClockOffset = 0;
constexpr std::size_t kDstSwitchOffset = 136;
constexpr std::size_t kDstStartOffset = 144;
constexpr std::size_t kDstEndOffset = 168;
static_assert(kDstEndOffset + sizeof(tagTarn_DSTPoint) == kLocationRecordBytes);
static_assert(sizeof(DeviceTimeFields) == sizeof(SDK_SYSTEM_TIME));

template <typename T> T readAt(const LocationRecord& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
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
    if (readAt<std::int32_t>(location, kDstSwitchOffset) == 0)
        return false;
    const auto clock = readAt<SDK_SYSTEM_TIME>(location, kClockOffset);
    const QDateTime deviceNow(
        QDate(clock.year, clock.month, clock.day), QTime(clock.hour, clock.minute, clock.second), Qt::UTC);
    if (!deviceNow.isValid())
        return false;
    const auto start = readAt<tagTarn_DSTPoint>(location, kDstStartOffset);
    const auto end = readAt<tagTarn_DSTPoint>(location, kDstEndOffset);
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
        plan.time = readAt<DeviceTimeFields>(location, kClockOffset);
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
