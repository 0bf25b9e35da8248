#pragma once

// The report of one finished recording file: the record-finished
// notification (10) that tells the application side, and the file's entry
// in the local recording index.

#include "Global/InnerMsg.h"
#include "connection/LiveRecording.h"

#include <QString>

namespace tarn::record {

// What a file's end means for its recording.
enum class RecordEnd : int {
    Stopped = 0, // on request, by a close, a lost device or the shutdown
    Cut = 1,     // the record check cut the file (a manual recording goes on), or an alarm recording ended
    Failed = 2,  // a write error ended the manual or alarm recording's file (a full disk); the recording ends
    NotStarted = 3, // the file could not be made (a full disk): nothing was written or indexed
    NotContinued
    = 4, // a file ended at a cut or a codec change and the next could not begin; the recording ends
};

// The record kind of the index: 4 a manual or plan recording, 1 an alarm recording.
enum class IndexKind : int { Alarm = 1, Recording = 4 };

struct FinishedRecording {
    long deviceId = 0;
    int channel = 0;
    int window = 0;
    LiveRecordingKind kind = LiveRecordingKind::Manual;
    RecordEnd end = RecordEnd::Stopped;
    long start = 0; // seconds since 1970
    long stop = 0;
    QString fileName;
    QString folder; // where the file lies
};

// Notification 10: nParam1 channel, nParam2 the RecordEnd, nParam3 window,
// nParam4 the IndexKind, nParam5 the LiveRecordingKind, lDeviceID,
// lParam1 and lParam2 the times, szData the file name (first 256 bytes) and
// its folder (second 256 bytes) as local 8-bit texts, empty when one does
// not fit. The index entry is written before the notification is sent.
Logic_Msg finishedNotification(const FinishedRecording& file);
FinishedRecording fromNotification(const Inner_Msg& msg);

// Indexes the file: a file that is missing is skipped, one of 3,000 bytes or
// fewer (no usable video) is deleted, any other gets its row. True when the
// row was written.
bool indexRecording(const FinishedRecording& file);

// A recording whose file has begun (its start, folder and name set; `stop`
// is not used) is noted in the index's open list, so that a process killed
// before the file ends leaves it to be indexed by the next start. Returns
// the path noted, which noteEnded takes once the file is indexed or gone.
QString noteBegun(const FinishedRecording& file);
void noteEnded(const QString& path);
// Indexes the files that recordings noted as begun left behind without
// ending (the process was killed), with their last change as their end, by
// the rules of indexRecording, and empties the open list but for the
// recordings of this process that still run. Returns how many were indexed.
int indexLeftRecordings();

} // namespace tarn::record
