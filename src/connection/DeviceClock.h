#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How a device clock is set from this machine's clock. Free of the SDK's
// records, so that it can be tested alone. Any thread.

namespace tarn::connection {

// The device's location setting (command 18).
inline constexpr std::size_t kLocationRecordBytes = 192;
using LocationRecord = std::array<char, kLocationRecordBytes>;

// The eight 32-bit fields of a device time: year, month (1 to 12), day,
// weekday, hour, minute, second, daylight-saving flag.
using DeviceTimeFields = std::array<std::int32_t, 8>;

struct DeviceClockPlan {
    // True: the device runs in this machine's zone and gets local time through
    // the SDK's clock call. False: it gets universal time (with its own
    // daylight saving added) through setting 244.
    bool localTime = false;
    DeviceTimeFields time{};
};

// Minutes to add to local standard time to get universal time: the zone's
// standard offset negated (UTC+8 gives -480), whatever daylight saving says.
int localOffsetMinutes(long now);

// The time to write. A device whose offset lies within 3 minutes of the
// local one gets local time, keeping the weekday it reported; any other gets
// universal time, one hour later while its own daylight-saving period (fixed
// dates or week rules, read from the location record, a period across the
// new year included) holds at the device's current clock.
DeviceClockPlan planDeviceClock(
    int deviceOffsetMinutes, int localOffset, const LocationRecord& location, long now);

} // namespace tarn::connection
