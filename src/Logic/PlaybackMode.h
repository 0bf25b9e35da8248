#pragma once

#include <cstdint>

// The kind of a playback session, the second number of the playback messages.
enum PlaybackMode : int32_t {
    PlaybackByFile = 0,
    PlaybackByTime = 1,
    DownloadByFile = 2,
    DownloadByTime = 3,
};
