#pragma once

#include "connection/SdkTime.h"

#include <QDateTime>

// Daylight-saving periods of a device's time-zone rule, used when the
// device clock is set. Any thread.

// The moment of `point` in the year of `reference`: the n-th (1 to 4) or last
// (5) given weekday of the point's month, at the point's hour and minute,
// second 0. Other week values are read as weeks 1 to 4 are, the day kept
// within the month. Fixed dates (week 0) are built by the caller. The result
// keeps the reference's time spec; it is invalid for a month or time out of
// range.
QDateTime GetDateTime(const tagTarn_DSTPoint& point, const QDateTime& reference);

// Whether `now` lies in the period from `start` to `end`, both ends included,
// with both points taken in the year of `now`. A period whose end comes
// before its start (one that crosses the new year, as in the southern
// hemisphere) holds from the start on and up to the end. False when either
// point gives no valid moment.
bool isInWeekDay(const tagTarn_DSTPoint& start, const tagTarn_DSTPoint& end, const QDateTime& now);
