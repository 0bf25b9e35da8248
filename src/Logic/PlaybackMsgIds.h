#pragma once

#include <cstdint>

// Message ids of the playback module (402 to 499) and what it tells the
// application. Requests carry the play id in nParam1 and the PlaybackMode in
// nParam2 unless a row says otherwise.
enum class PlaybackMsgId : uint32_t {
    PlaybackStatus = 7,  // to the application: nParam1 event, nParam2 mode, lDeviceID play id, lParam1 value
    ClipStopped = 40,    // to the application: a clip of a played stream ended
    QueryRecord = 402,   // request: nParam1 channel, nParam2 alternative kind, nParam3 file type,
                         // nParam4 query id, nParam5 stream, lParam2 begin, lParam3 end
    StartPlayback = 403, // request
    StopPlayback = 404,  // request
    LocalFileEnd = 405,  // request: nParam1 window
    Pause = 406,         // request
    Seek = 407,          // request: lDeviceID restart flag, lParam1 permille
    Faster = 408,        // request: lDeviceID play id, nParam2 0 file / 1 time
    Slower = 409,        // as 408
    NextFrame = 410,     // as 408
    PrevFrame = 411,     // as 408
    Zoom = 412,          // notification
    SoundOn = 413,       // notification
    SoundOff = 414,      // notification
    Reserved415 = 415,   // request without a sender; acknowledged with 0
    Snapshot = 416,      // request: refused
    StartClip = 417,     // request: lDeviceID play id, nParam2 0 file / 1 time, szData folder
    StopClip = 418,      // request: as 417 without the folder
};

// The kind of a playback session, the second number of the playback messages.
enum PlaybackMode : int32_t {
    PlaybackByFile = 0,
    PlaybackByTime = 1,
    DownloadByFile = 2,
    DownloadByTime = 3,
};
