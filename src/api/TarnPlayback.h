#pragma once

// Recorded files as the host receives them from a device's record query
// (TARN_MSG_DEVICE, TARN_DEVICE_RECORD_FOUND) and from the local recording
// index, and passes them back to play or download them.

#include "TarnExport.h"

#include <cstddef>
#include <cstdint>

// Where a recorded file lives (tagTarn_RecordInfo::Source).
enum Tarn_RecordSource : std::int32_t {
    Tarn_RecordSource_Local = 0,  // a file of the local recording index
    Tarn_RecordSource_Device = 1, // a file on a device
};

inline constexpr std::size_t kTarnRecordNameSize = 112;

// One recorded file (168 bytes).
struct tagTarn_RecordInfo {
    std::int64_t DeviceID;
    std::int32_t Channel;
    std::int32_t Wnd;    // local files: the window that recorded it
    std::int32_t Source; // Tarn_RecordSource
    std::int32_t Value;  // a value of the host's, carried into a download
    std::int32_t Type;   // record type: 1 alarm, 2 motion, 3 regular, 4 manual, 6 and 8 to 14 further kinds
    std::int32_t Stream; // device files: the stream searched
    std::int32_t Size;   // device files: bytes as the device reports them; local files: KiB
    std::int32_t Provider;
    char Name[kTarnRecordNameSize]; // device files: the device's name; local files: the path
    std::uint64_t BeginTime;        // seconds since 1970; 4294967295 for a date the device got wrong
    std::uint64_t EndTime;
};

static_assert(sizeof(tagTarn_RecordInfo) == 168);
static_assert(offsetof(tagTarn_RecordInfo, Source) == 16);
static_assert(offsetof(tagTarn_RecordInfo, Type) == 24);
static_assert(offsetof(tagTarn_RecordInfo, Size) == 32);
static_assert(offsetof(tagTarn_RecordInfo, Name) == 40);
static_assert(offsetof(tagTarn_RecordInfo, BeginTime) == 152);

// Searches a device channel's recorded files that overlap [begin, end]
// (seconds since 1970) of kind `type` (0 every kind; 16 the stored
// pictures, saved as JPEG files under "FacePath" in the application folder)
// in `stream` (0 main, 1 sub). `queryId` groups searches: a search with
// another id than the last one forgets the files kept from earlier ones.
// Returns 0 at once. Every file found then arrives as (TARN_MSG_DEVICE,
// TARN_DEVICE_RECORD_FOUND, device, channel, 1, its tagTarn_RecordInfo),
// one every 10 ms, and the search ends with one message of p3 -2 (the end),
// -1 (nothing found, or the device is unknown, not logged in or busy) or
// another negative code (a failure); each search ends so exactly once.
// -1 at once when the library is not started.
TARN_API int Tarn_Client_QueryDeviceRecord(
    long deviceId, int channel, long begin, long end, int type, int queryId, int stream);
