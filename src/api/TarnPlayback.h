#pragma once

// Recorded files as the host receives them from a device's record query
// (TARN_MSG_DEVICE, TARN_DEVICE_RECORD_FOUND) and from the local recording
// index, and passes them back to play or download them.

#include "TarnExport.h"

#include <QString>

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
// another negative code (a failure); each search ends so exactly once. A
// picture search ends with -1 after its last picture, and also when its
// link is lost or it has received nothing for 10 s (a device that
// announced more pictures than it sends); one picture search runs at a
// time, and a second meanwhile ends at once with -1.
// -1 at once when the library is not started.
TARN_API int Tarn_Client_QueryDeviceRecord(
    long deviceId, int channel, long begin, long end, int type, int queryId, int stream);

// ---- Playback and download of recordings (docs/playback.md) ----------------

// The host's position callback of a playback window: (window, permille of
// the file or span, or -1 when a series ended by itself: a device series
// once after its last file, local files at each file's end; the time shown
// in seconds since 1970; user). Called about once a second on a thread of
// the library. A window that the host stops, and a playback by time that
// reaches its end, hear no -1: (TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE)
// with p3 1, or TARN_WINDOW_PLAYBACK_STOPPED, tells them (docs/playback.md).
// After a -1 that ends a series nothing of that window follows. Once Tarn_Client_StopPlayback returns no call
// for the stopped window is under way, unless the host stops it from inside this callback or a call runs
// longer than 2 s (the stop waits no longer for it).
typedef void (*Tarn_PlayPosCallback)(long window, long permille, long stamp, void* user);

// A time span to play or download.
struct Tarn_TimePlayParam {
    std::int64_t DeviceID;
    std::int32_t Channel;
    std::int32_t reserved0;
    std::int32_t Stream; // 0 main, 1 sub
    std::int32_t reserved1;
    std::uint64_t BeginTime; // seconds since 1970
    std::uint64_t EndTime;
    char Name[256]; // downloads: the name the host gives the download in its messages
};

static_assert(sizeof(Tarn_TimePlayParam) == 296);
static_assert(offsetof(Tarn_TimePlayParam, BeginTime) == 24);
static_assert(offsetof(Tarn_TimePlayParam, Name) == 40);

// Playback, downloads and conversions need the started library: before
// Tarn_Client_Init and after Tarn_Client_UnInit every function below but
// Tarn_Client_GetDownloadPath, Tarn_Client_SetDownloadPath and
// Tarn_Client_GetRecordFormat does nothing and returns -1.

// Plays `count` files one after another in playback window `window` (bound
// with Tarn_Client_CreatePlayWindow), from `startTime` (seconds since 1970)
// inside the first file, 0 for its start. Device files (Source 1) play from
// their device; local files (Source 0, the first file decides) from disk.
// Returns at once: 1; -1 for null files or a count below 1; -37 when the
// playback window does not exist; -1 also for local files when the first
// does not open. A local file whose Name is empty (its path did not fit) is
// found in the recording index by device, channel and BeginTime. The
// window's state follows as (TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE);
// positions reach `onPos`. A series goes on to its next file by itself and
// closes after the last.
TARN_API int Tarn_Client_PlaybackByFile(int window, const tagTarn_RecordInfo* files, int count,
    long startTime, Tarn_PlayPosCallback onPos, void* user);
// Plays a device channel's span in playback window `window`. 1; -1 for a
// null span; -37 when the window does not exist.
TARN_API int Tarn_Client_PlaybackByTime(int window, const Tarn_TimePlayParam* span, int reserved1,
    int reserved2, Tarn_PlayPosCallback onPos, void* user);
// Closes what the window plays. 1.
TARN_API int Tarn_Client_StopPlayback(int window);
// Closes every playback window. 1.
TARN_API int Tarn_Client_StopAllPlayback(void);
// Pauses a playing window, or lets a paused or single-stepping one go on. 1.
// (TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_PAUSED) follows, for local files
// before the call returns, for a device playback once the device and the
// window's player have done it. A picture already on its way to the window
// reaches it before the message, so the window then keeps what it shows.
TARN_API int Tarn_Client_PasuePlayback(int window);
// Doubles (up to 8192) or halves (down to 128) the speed, 1024 being normal;
// 0 at the limit, while paused, or for a window that does not play.
TARN_API int Tarn_Client_FastPlayback(int window);
TARN_API int Tarn_Client_SlowPlayback(int window);
// Moves to `permille` of the file or span; a playback by time sought to
// 1000 or beyond ends as at its end. 1.
TARN_API int Tarn_Client_SeekPlayback(int window, unsigned long permille);
// Pauses and shows the next or the previous picture, of local files and of
// a device playback alike; a device playback steps back as far as the key
// frame before the newest one shown or held (docs/playback.md). Returns at
// once, the picture follows in the window. 1.
TARN_API int Tarn_Client_PlaybackNextFrame(int window);
TARN_API int Tarn_Client_PlaybackPreFrame(int window);
// The window's status (0 idle, 1 playing, 2 paused, 4 single frames) and its
// play type into `playType` (0 idle, 2 device, 3 local files); 0 without window.
TARN_API int Tarn_Client_GetPlaybackStatus(int window, int* playType);
// The window's speed (1024 normal); -23 when it does not exist.
TARN_API int Tarn_Client_GetPlaySpeed(int window);

// Downloads a device file into the download folder. Returns at once: 1 (a
// null file does nothing); -1 when the download folder does not fit. The
// download's id (above 447) is p3 of its messages. Progress
// arrives as (TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS) and the end
// as (TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED); a file has its name
// only once complete, and a name already on disk or taken by a download
// under way gets a suffix (docs/playback.md), so none replaces another.
TARN_API int Tarn_Client_StartDownloadRecordFile(
    const tagTarn_RecordInfo* file, Tarn_PlayPosCallback reserved, void* user);
// Downloads a device channel's span into the download folder, under the name
// the device connection makes of channel and times; span->Name names it in
// the messages (..._TIME_PROGRESS, ..._TIME_ENDED). 1; -1 for a null span or
// a name or folder that does not fit.
TARN_API int Tarn_Client_DownloadByTime(
    const Tarn_TimePlayParam* span, Tarn_PlayPosCallback reserved, void* user);
// Stop a download by its id; the end is reported. 1.
TARN_API int Tarn_Client_StopDownloadRecordFile(int id);
TARN_API int Tarn_Client_StopDownloadRecordByTime(int id);
// Copies the download folder (local 8-bit, at most `size` bytes, unterminated
// when it fills them). 1; -1 for a null buffer or a size below 1.
TARN_API int Tarn_Client_GetDownloadPath(char* buffer, int size);
// Sets the download folder (at most 254 bytes) and saves the folder settings. 1;
// -1 for a null or too long folder.
TARN_API int Tarn_Client_SetDownloadPath(const char* folder);

// ---- Conversion of recordings ------------------------------------------------

// Queues the conversion of a recorded file (the framed stream, or an AVI of
// the library's or a device's) into an AVI or MP4 file at `target`, without
// re-encoding the video; sound becomes 16-bit PCM (AVI) or AAC (MP4).
// Conversions run one at a time on a thread of the library, 2 s apart; each
// success is told as (TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE) with the
// source path in s1 when `value` is not 0; a failure is told nothing and
// leaves no target. Returns at once: 1; -1 for a path of 256 bytes or more.
TARN_API int Tarn_Client_ChangedRecordFormatFromH264ToAVI(
    const QString& source, const QString& target, int value);
TARN_API int Tarn_Client_ChangedRecordFormatFromH264ToMp4(
    const QString& source, const QString& target, int value);
// 1 when the first video key frame of the file is H.265, 0 otherwise, -1 when
// it cannot be read. Any file the library records or converts is read by its
// container: a device's stream, the framed stream, AVI and MP4. Blocks while
// it reads the start of the file.
TARN_API int Tarn_Client_GetRecordFormat(const QString& file);
