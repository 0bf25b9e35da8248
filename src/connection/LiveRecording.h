#pragma once

// What a live-view session keeps of each of its recordings. The live-view
// module reads it after a stop to report and index the file.

#include "api/TarnExport.h"

#include <QString>

#include <cstdio>

// The three recordings of a live session.
enum class LiveRecordingKind : int {
    Manual = 1, // the host's, into "<folder>/<window + 1>/<time>.avi" (the player's data recording)
    Plan = 2,   // the weekly plan's, into "<folder>/Ch<n>_<name>/", by the record format (the channel's own)
    Alarm = 3,  // a device alarm's, into "<folder>/Ch<n>_<name>/<alarm>_<time>.avi" (the player's)
};

struct LiveRecordingFile {
    bool on = false;
    unsigned long start = 0; // seconds since 1970
    unsigned long stop = 0;
    QString fileName;   // without folder
    QString baseFolder; // the folder the caller gave
    QString folder;     // the folder the file lies in
    QString notedPath;  // the path noted in the index's open list while the file runs
    QString failedPath; // the file the last start could not create; empty after a start that worked
};

struct LiveRecordings {
    LiveRecordingFile manual;
    LiveRecordingFile plan;
    LiveRecordingFile alarm;
    long alarmStart = 0; // the times given with the alarm recording, kept for its report
    long alarmEnd = 0;
    bool planStateReported = false;   // the plan state last told the host, (3, 3) and (3, 4)
    bool planFailureReported = false; // the host heard that the plan's file cannot be made

    LiveRecordingFile& of(LiveRecordingKind kind)
    {
        return kind == LiveRecordingKind::Manual ? manual : kind == LiveRecordingKind::Plan ? plan : alarm;
    }
};

// Writes one frame record of a framed-stream file: three 32-bit
// little-endian integers (0, the frame type, the payload length), then the
// payload. Nothing for a null buffer or file or a negative length. For the
// host; the stream is the caller's, who sees a failed write through ferror.
TARN_EXPORT void WriteH264(int type, char* data, int length, std::FILE* file);
