#pragma once

#include "Global/TarnTime.h"

// Conversions between tagTarn_Time (local date and time) and calendar seconds
// (since 1970-01-01 00:00 UTC). Any thread; the fourth field is never touched.

// Year, month, day, hour, minute and second of the local time of `time`.
void LongToNetTime(tagTarn_Time& out, long time);

// The calendar seconds of the record's local date and time, read as standard
// time (daylight-saving flag 0).
long NetTimeToLong(const tagTarn_Time& in);

// `out` = the same time of day on the next calendar day (one day of 86400
// seconds, counted so that a daylight-saving change between does not move
// the hour). Returns 0.
int GetNextDay(tagTarn_Time in, tagTarn_Time& out);
