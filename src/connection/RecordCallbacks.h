#pragma once

// Callbacks of the device connection's record query, playback and download.

#include "Global/PlaybackRecords.h"

// Receives one page of a record query, or its end: (device id, records,
// count or RecordQueryCode, context). With a count of 0 or less the array
// holds one zeroed record whose channel is the query's. Called on the thread
// that runs the query; returns nothing the caller reads.
using RecordQueryCallback = int (*)(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count, void* context);

// How a record query ends, beside positive page counts.
enum RecordQueryCode : int {
    RecordQueryNothingFound = 0,  // the first page was empty
    RecordQueryFailed = -1,       // the search failed, or could not be run
    RecordQueryEnd = -2,          // after the last page
    RecordQueryUnreachable = -3,  // the device could not be reached
    RecordQueryStreamRefused = -4 // the device records no sub stream
};

// Progress of a playback or download: (handle, total bytes, bytes done, user).
// A playback reports once, at its end, with done all ones.
using RecordPosCallback = void (*)(long handle, unsigned long total, unsigned long done, void* user);
// One frame of a playback: (handle, data type, bytes, length, user).
using RecordDataCallback
    = void (*)(long handle, unsigned long type, unsigned char* data, unsigned long length, void* user);
