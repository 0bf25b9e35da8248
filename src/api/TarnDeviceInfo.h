#pragma once

// Device logs, firmware upgrades and the device information the host asks
// for.
//
// Device logs
//   A log query shows a device's log page by page: each record arrives as
//   (TARN_MSG_DEVICE, TARN_DEVICE_LOG_ENTRY) with a tagTarn_LogInfo record in
//   s1, valid only during the call, and p3 the number of records of the page
//   (0 with an all-zero record: the log is empty); the paging state follows
//   as (TARN_MSG_DEVICE, TARN_DEVICE_LOG_PAGE), p2 1 when a previous page can
//   be shown, p3 1 when a next one can be asked for. The library keeps the
//   pages it has shown: "previous" replays them (replay flag 1) without
//   asking the device. A page holds at most 128 records; a page the device
//   does not give at the third try counts as failed. The records are sent
//   10 ms apart on the library's configuration thread.
//
//   An export reads the whole log through the host's callback, on the
//   library's configuration thread: callback(record, n, user) for each record
//   with n the number of records of its batch, then n -100 when the log is
//   empty, n -1 when a query failed, and always last n -200, after which the
//   callback is not called again for this export. The record is valid only
//   during the call.
//
// Firmware upgrades
//   An upgrade logs in to the device once more for the transfer and reports
//   every step as (TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS): p1 device,
//   p2 the kind (2 an item of a batch), p3 a value, s1 (an integer) the state:
//   0 ended without success (s2 the error), 1 finished (p3 100), 2 the
//   transfer started, 3 a device stage, 4 progress (p3 percent), 5 the
//   device writes the firmware, 6 the whole file arrived (p3 100); n the
//   upgrade's handle. Every upgrade ends with state 0 or 1 and then closes
//   its transfer and its extra login. A device that is unknown, not logged
//   in or cannot be reached ends at once with state 0 and s2 -1. A batch
//   ends with the message of p1 -1, p2 2.

#include "TarnExport.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// One record of a device's own log as the host receives it.
struct tagTarn_LogInfo {
    std::uint32_t nReplay; // 0 read from the device just now, 1 replayed from a kept page
    std::uint32_t nKind;   // classification of the log item
    std::int32_t nYear;
    std::int32_t nMonth;
    std::int32_t nDay;
    std::int32_t nUnused1;
    std::int32_t nHour;
    std::int32_t nMinute;
    std::int32_t nSecond;
    std::int32_t nUnused2;
    std::int64_t lDeviceID;
    std::int32_t nUnused3;
    char szText1[64];
    std::uint32_t nPageRecords; // records of the page, for replayed records; 0 otherwise
    char szText2[256];
    std::int32_t nSubCode;
    std::int32_t nUnused4;
};
using Tarn_LogInfo = tagTarn_LogInfo;

static_assert(sizeof(tagTarn_LogInfo) == 384);
static_assert(offsetof(tagTarn_LogInfo, nKind) == 4);
static_assert(offsetof(tagTarn_LogInfo, nYear) == 8);
static_assert(offsetof(tagTarn_LogInfo, nHour) == 24);
static_assert(offsetof(tagTarn_LogInfo, lDeviceID) == 40);
static_assert(offsetof(tagTarn_LogInfo, szText1) == 52);
static_assert(offsetof(tagTarn_LogInfo, nPageRecords) == 116);
static_assert(offsetof(tagTarn_LogInfo, szText2) == 120);
static_assert(offsetof(tagTarn_LogInfo, nSubCode) == 376);

// Shows a page of the device log of the device named `name` (local 8-bit):
// page 0 the first (from the devices's first item between `begin` and `end`,
// seconds since 1970), 1 the previous, 2 the next; `b` the log type (0 all),
// `a` reserved. Returns 0 at once, -1 when no device of the maker's own has
// that name; the records follow as described above.
TARN_API int Tarn_Client_QueryDeviceLogInfo(
    const QString& name, int a, int b, long begin, long end, int page);
// Exports the whole log between `begin` and `end` through `callback`, a
// void (*)(tagTarn_LogInfo* record, int n, void* user), with `user`.
// Returns 0 at once, -1 as above.
TARN_API int Tarn_Client_ExportDeviceLogInfo(
    const QString& name, int a, int b, long begin, long end, void* callback, void* user);

// Sends the firmware file `file` (local 8-bit path, shorter than 512 bytes)
// to the device: `kind` 0 a local file, 1 the device fetches its firmware
// from the cloud itself, 2 an item of a batch; `type` reserved. Returns 1 at
// once (-1 not started or a path that does not fit); the progress follows
// as (TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS): a transfer that starts
// says so (state 2) before any other state of it, and every upgrade ends
// with one final state, 1 finished or 0 ended with its reason.
TARN_API int Tarn_Client_StartDeviceUpgrade(long device, const char* file, int type, int kind);
// Upgrades the `count` devices of `devices` one after another with `file`:
// the next starts when the one before has ended. Returns 1 at once (-1 as
// above); a batch started while one runs replaces it.
TARN_API int Tarn_Client_StartDeviceBatchUpgrade(const char* file, int type, long* devices, int count);
