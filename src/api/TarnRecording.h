#pragma once

// Local recording of live windows: the host's manual recordings, alarm
// recordings, the record settings and weekly plans behind the plan
// recordings, and the search of the local recording index.
//
// Three recordings may run for a camera at once, each in its own file:
//   manual  the host's, started and stopped here, into
//           "<record folder>/<window + 1>/<yyyyMMddhhmmsszzz>.avi", cut into a
//           new file every three minutes until stopped;
//   plan    the weekly plan's, while a record disk has room (more than
//           1,024 MiB available above Record/LeaveSpace; the first such
//           disk of the list is chosen), into "<disk>/Records/Local Records/Ch<channel + 1>_<device
//           name>/<time>" with the suffix of Local/RecordFormat, cut after
//           Record/PackageTime minutes;
//   alarm   a device alarm's, into "<alarm folder>/Ch<channel + 1>_<device name>/
//           <alarm type name>_<time>.avi".
// A device name reaches a folder name with "/", "\" and control characters
// replaced by "_". Every finished file of more than 3,000 bytes is indexed
// (smaller ones are deleted): when it is stopped or cut, when its window
// closes, its device is lost, or the library shuts down. A cut, and a change
// of the camera's codec, go on in a next file (of the new codec) that starts
// with the key frame the last file ended before, so the files of a
// recording join without a lost picture. A recording whose file cannot be
// made (a full disk) leaves no file, and the host hears
// (TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT) naming the window and the file: at
// every manual or alarm start, once for a plan until it starts again.
// docs/recording-formats.md says what each format holds and what a crash
// can cost.
//
// Host messages: (TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STATE) and
// (TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STOPPED) for plan recordings,
// (TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STARTING / _STOPPED), and
// (TARN_MSG_ERROR_TEXT, TARN_ERROR_RECORD_DISK_FULL) every two seconds while
// no record disk has room and none is being recycled into room. With
// Record/IsCover the oldest indexed recordings of a disk are deleted, ten at
// a time, while it lacks room, but only on a disk that deleting them can give
// the room: its whole size, and its available space with the sizes of all its
// indexed recordings, are more than 1,024 MiB above the reserve. All functions run on the caller's
// thread and return at once unless said otherwise; the recordings start and stop shortly after, on the
// library's threads.
//
// Recording, the alarm settings of windows and devices and everything of
// alarm recordings need the started library: before Tarn_Client_Init and
// after Tarn_Client_UnInit they do nothing and return -1 (Tarn_Client_isRecording
// 0). The record settings, plans, folders and the index search work before.

#include "TarnAlarm.h"
#include "TarnExport.h"
#include "TarnPlayback.h"
#include "TarnRecord.h"

#include <list>
#include <string>

// The record settings. Disks is a standard list, so the host must use the
// library's standard library.
struct RecordSettings {
    int LeaveSpace;               // MiB to leave free on a record disk
    int PackageTime;              // minutes per plan recording file
    bool IsCover;                 // overwrite the oldest recordings when space runs short
    std::list<std::string> Disks; // record disks in order of preference, local 8-bit paths
};

// Starts the manual recording of live window `window` (0 to 255) into
// `folder` (null or empty: the record folder of the settings). 1 once
// asked; -1 when the window records already. A recording whose file can no
// longer be written (a full disk), or whose next file cannot be made at a
// cut (a disk out of room or of file entries), ends by itself within a
// second: its last file is finished and indexed, the window reads 0 in
// Tarn_Client_isRecording and the host hears (TARN_MSG_ERROR_TEXT,
// TARN_ERROR_TEXT) naming that file. A negative window starts every
// playing live window that does not record, stops at the first one that
// does, and returns -1.
//
// A playback window (256 and above) that plays a device recording records a
// clip of what it plays into "<record folder>/Ch<channel + 1>_<device>/"
// (the folder of the chosen record disk; `folder` is not used), named by the
// time and Local/RecordFormat (docs/playback.md). 1 once asked, and for a
// window that plays nothing; 0 for local files; -1 for a window that does
// not exist, or while no record disk has been chosen. The host hears
// (TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STARTING) and then
// (TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STATE) when the state changes; a
// clip that runs is first finished and indexed.
TARN_API int Tarn_Client_StartManualRecord(int window, int unused, const char* folder);
// Stops the manual recording of the window; 1 (also when it did not
// record). A negative window stops every live window that records and
// returns -1. A start counts as recording from the call on, so a stop given
// before its answer ends what it begins.
//
// A playback window: its clip is finished, indexed (see
// Tarn_Client_QureyLocalRecordByChannel) and told as (TARN_MSG_WINDOW,
// TARN_WINDOW_CLIP_STOPPED) and (TARN_MSG_DEVICE,
// TARN_DEVICE_PLAN_RECORD_STOPPED). Results as for the start. A clip also
// ends, and is indexed, when its playback stops, goes on to its next file,
// or the library shuts down.
TARN_API int Tarn_Client_StopManualRecord(int window);
// 1 while the live window's camera records manually or by plan, or while a
// playback window of a device recording records a clip; else 0. A manual
// start counts from the call, and a refused one reads 0 again once the
// live-view module has answered it.
TARN_API int Tarn_Client_isRecording(int window);

// An alarm recording of the device channel in live window `window`. When
// the camera plays live in that window, the recording takes that stream and
// the live view goes on untouched; otherwise the recording opens a stream
// of its own in the window (the recording then starts two seconds later,
// and meanwhile other live-view requests wait). `start` and `end` are the
// alarm's times, seconds since 1970, kept in the index. Types 0 to 8 name
// the file: "Video Loss", "External", "Motion Detect", "VideoAnalyse",
// "Video Blind", "Disk  Full" (two spaces), "Disk Error", "Blur Check",
// "Human Detect"; others "Alarm". 1. A recording whose file can no longer
// be written (a full disk) ends by itself within a second, as a stop ends
// it, and the host hears (TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT) naming the
// file.
TARN_API int Tarn_Client_StartDevAlarmRecord(
    long deviceId, int channel, int alarmType, long start, long end, int window);
// Ends the window's alarm recording: its file is finished and indexed. A
// live view it shared, and the manual and plan recordings of the window, go
// on. A stream the recording opened for itself is closed, and the host hears
// the window closed as for any window: (TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED)
// below window 320 and (TARN_MSG_WINDOW, TARN_WINDOW_CLOSED), unless another
// window of the same class shows the camera. 1.
TARN_API int Tarn_Client_StopDevAlarmRecord(long deviceId, int channel, int alarmType, int window);
// Indexes the camera's running plan recording once more as an alarm
// recording of `alarmType` from `start` to `end`. 1.
TARN_API int Tarn_Client_StartAlarmRecord(long deviceId, int channel, int alarmType, long start, long end);
// Stops every plan recording (until the plans start them again). 1.
TARN_API int Tarn_Client_StopAllRecord(void);

// Takes the settings and saves them (Record/... of the user's config.ini).
// 1; -1 for a null record.
TARN_API int Tarn_Client_SetRecordSettings(const RecordSettings* settings);
// 1; 0 for a null record.
TARN_API int Tarn_Client_GetRecordSettings(RecordSettings* settings);
// Sets a window's weekly plan. A window that has a plan takes a change of
// its enable flag, begin or end and saves it. A window's first plan is saved
// only when it is enabled: set disabled, it is kept in memory only, until a
// later call changes it (then saved) or the next login. 1; -1 for a null
// plan or one that could not be saved.
TARN_API int Tarn_Client_SetRecordPlan(const RecordPlanUnit* plan);
// 1 with the window's plan; -1 when the window has none or `plan` is null.
TARN_API int Tarn_Client_GetRecordPlan(int window, RecordPlanUnit* plan);
// The record folder (`set` false: copied into `buffer`, which holds 256
// bytes; `set` true: the buffer's text becomes the folder, saved with the
// next settings save). 1; 0 for a null buffer, an empty text to set, or a
// folder that does not fit 255 bytes.
TARN_API int Tarn_Client_RecordPath(char* buffer, bool set);
// The same for the alarm-record folder.
TARN_API int Tarn_Client_AlarmRecordPath(char* buffer, bool set);

// The indexed recordings of a device channel that overlap [begin, end]
// (seconds since 1970), of `type` (0 every type: 4 manual and plan, 1
// alarm), whose files still exist. Up to `*count` of them are copied into
// `records` (Source 0, Name the whole path, empty when it does not fit
// 111 bytes, Size in KiB) and
// `*count` receives how many were copied. Returns how many match (more than
// were copied when `records` is short); 0 leaves `*count` as it was; -1 for
// a null `records` or `count`. Waits for the index.
TARN_API int Tarn_Client_QureyLocalRecordByChannel(
    long deviceId, int channel, long begin, long end, int type, tagTarn_RecordInfo* records, int* count);

// Alarm settings of the camera a live window shows (its device and channel).
// Set: stores the record's twelve alarm-type entries for that camera, with
// the record's DevID and Channel overwritten by the window's; 1, -1 when the
// live window does not exist or `settings` is null. Get: writes the window's
// device and channel into `out`, then copies of each stored entry its type,
// enable, sound, maximum windows and sound file and the stored channel; the
// caller's other fields stay as they were. 1; -1 when the camera has no
// stored settings; -2 for a null record or a missing live window. All four
// give -1 when the library does not run.
TARN_API int Tarn_Client_SetAlarmSettings(int window, AlarmSettings* settings);
TARN_API int Tarn_Client_GetAlarmSettings(int window, AlarmSettings* out);

// Alarm settings of a device channel: the stored ones, or the defaults of a
// channel never set (an empty sound file reads as the type's default sound).
// 1; -2 for a null record.
TARN_API int Tarn_Client_GetDeviceAlarmSettingConfig(long device, int channel, AlarmSettings* out);
// Stores them under `device` and `channel`: 1 stored, 0 not, -1 for a null
// record.
TARN_API int Tarn_Client_SetDeviceAlarmSettingConfig(long device, int channel, AlarmSettings* settings);
