#include "connection/DaylightSaving.h"

#include "Global/Log.h"

#include <algorithm>

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kSunday = 7; // QDate::dayOfWeek numbers Monday 1 to Sunday 7
constexpr int kSaturday = 6;
constexpr int kMonths = 12;
constexpr int kLongestMonth = 31;
constexpr char kLogFormat[] = "yyyyMMdd hhmmss dddd";

int daysInMonth(int year, int month)
{
    return month >= 1 && month <= kMonths ? QDate(year, month, 1).daysInMonth() : kLongestMonth;
}

// The point's weekday (0 = Sunday) in QDate's numbering.
int targetWeekday(int weekday)
{
    if (weekday <= 0)
        return kSunday;
    return std::min(weekday, kSaturday);
}

int dayOfMonth(const tagTarn_DSTPoint& point, int year)
{
    const int days = daysInMonth(year, point.nMonth);
    const int wanted = targetWeekday(point.nWeekDay);
    if (point.nWeek == DstLastWeek) {
        const int last = QDate(year, point.nMonth, days).dayOfWeek();
        return days + wanted - last - (last < wanted ? kDaysPerWeek : 0);
    }
    const int first = QDate(year, point.nMonth, 1).dayOfWeek();
    int k = point.nWeek * kDaysPerWeek + wanted - kDaysPerWeek - first;
    if (wanted < first)
        k += kDaysPerWeek;
    return std::clamp(k, 0, days - 1) + 1;
}

} // namespace

QDateTime GetDateTime(const tagTarn_DSTPoint& point, const QDateTime& reference)
{
    const int year = reference.date().year();
    const QDate date(year, point.nMonth, dayOfMonth(point, year));
    const QTime time(point.nHour, point.nMinute, 0);
    if (!date.isValid() || !time.isValid())
        return {}; // QDateTime would read an invalid time as midnight
    QDateTime result = reference;
    result.setDate(date);
    result.setTime(time);
    return result;
}

bool isInWeekDay(const tagTarn_DSTPoint& start, const tagTarn_DSTPoint& end, const QDateTime& now)
{
    const QDateTime from = GetDateTime(start, now);
    const QDateTime to = GetDateTime(end, now);
    qCDebug(lcDevice).noquote() << "_____stStartTime ___ " << from.toString(QLatin1String(kLogFormat));
    qCDebug(lcDevice).noquote() << "_____stCurTime\t___ " << now.toString(QLatin1String(kLogFormat));
    qCDebug(lcDevice).noquote() << "_____stEndTime\t___ " << to.toString(QLatin1String(kLogFormat));
    if (!from.isValid() || !to.isValid())
        return false;
    if (to < from)
        return now >= from || now <= to;
    return from <= now && now <= to;
}
