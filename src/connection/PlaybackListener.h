#pragma once

class CPlaybackSession;

// What a playback session reports (OnRuntimeNotify's first argument).
enum EnumPBNotifyType : int {
    PB_NOTIFY_POSITION = 3, // permille 0 to 1000 of what is played; 1000 is the end
    PB_NOTIFY_DOWNLOAD = 4, // permille 0 to 1000 of a download
    PB_NOTIFY_STALLED = 9,  // a download made no progress for 10 s; value 0
};

// The argument of CPlaybackSession::SpeedChange.
enum Speed_Mode : int { SPEED_NORMAL = 0, SPEED_SLOWER = 1, SPEED_FASTER = 2 };

// Hears a playback session's reports, from the session's heartbeat thread
// and from the device SDK's callback thread.
class IPlaybackListener {
public:
    virtual ~IPlaybackListener() = default;
    virtual int OnRuntimeNotify(EnumPBNotifyType event, CPlaybackSession* session, int value) = 0;
};
