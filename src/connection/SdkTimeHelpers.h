#pragma once

#include "api/TarnExport.h"
#include "connection/SdkTime.h"

// Conversions between seconds since 1970 and the SDK's time records, in the
// process's local time zone. Any thread. Offered to the host.

// All eight fields, with the platform's weekday and daylight-saving flag.
TARN_EXPORT void LongToNetTime(SDK_SYSTEM_TIME& out, long seconds);
// Year to second read as local standard time (daylight-saving flag 0); the
// weekday and flag of the record are not read.
TARN_EXPORT long NetTimeToLong(const SDK_SYSTEM_TIME& in);

TARN_EXPORT void LongToNetTime(KOSTRA_TIME& out, long seconds);
TARN_EXPORT long NetTimeToLong(const KOSTRA_TIME& in);
