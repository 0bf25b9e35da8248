#pragma once

// The records that travel between the playback handler, the playback module,
// the record query and the device connection: the condition of a record
// query, the found files, and the play records by file list and by time.

#include "api/TarnRecord.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <vector>

// The condition of one record search on a device (320 bytes).
struct TQ_QUERY_RECORD {
    bool bExtendType;      // the alternative file kind of the record type
    std::int64_t lLoginID; // the device's login handle
    std::int64_t lDeviceID;
    std::int32_t nChannel;
    std::int64_t lStartTime; // seconds since 1970
    std::int64_t lEndTime;
    std::int32_t nRecordType; // 16: stored pictures instead of record files
    std::int32_t nMaxResults; // files one search call may return
    std::int32_t reserved0;
    std::int32_t nStreamType;
    std::uint8_t reserved1[256];
};

static_assert(sizeof(TQ_QUERY_RECORD) == 320);
static_assert(offsetof(TQ_QUERY_RECORD, lLoginID) == 8);
static_assert(offsetof(TQ_QUERY_RECORD, nChannel) == 24);
static_assert(offsetof(TQ_QUERY_RECORD, lStartTime) == 32);
static_assert(offsetof(TQ_QUERY_RECORD, nRecordType) == 48);
static_assert(offsetof(TQ_QUERY_RECORD, nStreamType) == 60);

// A broken-down local time as the device gives it.
struct TQ_DEVICE_TIME {
    std::int32_t year;
    std::int32_t month; // 1 to 12
    std::int32_t day;
    std::int32_t weekday;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t isdst;
};

inline constexpr std::size_t kDeviceFileNameSize = 108;

// One file as a device's record query gives it (200 bytes).
struct TQ_DEVICE_RECORD_INFO {
    std::int32_t nChannel = 0;
    std::int32_t nFileSize = 0; // as the device reports it
    std::int32_t nRecordType = 0;
    char szFileName[kDeviceFileNameSize] = {};
    TQ_DEVICE_TIME stBeginTime = {};
    TQ_DEVICE_TIME stEndTime = {};
    std::int64_t lFileNumber = 0; // copied from the device's file entry
    std::int32_t nStreamValue = 0;
    std::int32_t nProvider = 0;
};

static_assert(sizeof(TQ_DEVICE_RECORD_INFO) == 200);
static_assert(offsetof(TQ_DEVICE_RECORD_INFO, szFileName) == 12);
static_assert(offsetof(TQ_DEVICE_RECORD_INFO, stBeginTime) == 120);
static_assert(offsetof(TQ_DEVICE_RECORD_INFO, stEndTime) == 152);
static_assert(offsetof(TQ_DEVICE_RECORD_INFO, lFileNumber) == 184);
static_assert(offsetof(TQ_DEVICE_RECORD_INFO, nStreamValue) == 192);

// One page of found files, kept in a result slot. Readers get a copy, so a
// page erased meanwhile never leaves them with freed memory.
struct TQ_Record_Result_Info {
    std::uint32_t nCount = 0;
    std::uint32_t nRecordCount = 0; // the same number; readers take this one
    std::int64_t lDeviceID = 0;
    std::vector<TQ_DEVICE_RECORD_INFO> records;
};

// The host's position callback: (window, permille (-1: stopped), the time
// shown in seconds since 1970, user).
using PlayPosCallback = void (*)(long window, long permille, long stamp, void* user);

// One playback or download by file list.
struct Series_Play_Info {
    std::uint32_t nPlayID = 0; // playback: the window number; download: drawn from the request counter
    std::int64_t lDeviceID = 0;
    std::int32_t nChannel = 0;
    std::int32_t nWnd = 0;
    void* hWnd = nullptr;        // the host object bound to the window
    std::int64_t lStartTime = 0; // where in the first file to begin; 0 for its start
    std::int32_t nCurIndex = 0;  // the file now playing
    std::int32_t nListValue = 0; // the provider of the host's last file
    QList<TQ_RECORD_INFO> fileList;
    bool bFlags[2] = {};
    PlayPosCallback posCallback = nullptr;
    void* posUser = nullptr;
};

// One playback or download by time span.
struct Time_Play_Info {
    std::uint32_t nPlayID = 0; // drawn from the request counter
    std::int32_t nStreamValue = 0;
    std::int64_t lStartTime = 0; // seconds since 1970
    std::int64_t lEndTime = 0;
    std::int64_t reserved = 0;
    std::int64_t lDeviceID = 0;
    std::int32_t nChannel = 0;
    std::int32_t nWnd = 0; // also the decode channel that renders it; -1 for a download
    void* hWnd = nullptr;
    PlayPosCallback posCallback = nullptr;
    void* posUser = nullptr;
};
