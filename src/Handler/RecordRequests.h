#pragma once

// The live view's recording requests, as the exported functions, the record
// plans and the recording supervision ask for them. Each fills one message
// for the live-view module and returns at once; the module answers through
// the host messages and the record-finished notification. Any thread; no
// request is sent while the library is stopped.

class CPlayWndInfo;

namespace tarn::record {

// The host's manual recording of a window's camera, into `folder` (the
// record folder of the settings when null or empty). A sent start marks the
// window as recording at once, so that a stop given before the start's
// answer is sent too and ends what the start begins; the answer then sets
// the mark to what the module did.
void startManualRecord(CPlayWndInfo& window, const char* folder);
void stopManualRecord(const CPlayWndInfo& window);
void stopManualRecord(long deviceId, int channel);

// A window's plan recording into `folder`: false, sending nothing, when the
// live window does not exist or does not play, or (start) without a folder.
bool startPlanRecord(int window, const char* folder);
bool stopPlanRecord(int window);
void stopAllPlanRecords();
// Lets the window record plans start and stop plan recordings through these requests.
void installPlanRecorder();

// Indexes the camera's running recording as an alarm recording of `alarmType`.
void registerAlarmRecord(long deviceId, int channel, int alarmType, long start, long end);
// An alarm recording of the camera in `window` (its stream is opened when it
// does not play) into the alarm-record folder; and its end.
void startDevAlarmRecord(long deviceId, int channel, int alarmType, long start, long end, int window);
void stopDevAlarmRecord(long deviceId, int channel, int alarmType, int window);

} // namespace tarn::record
