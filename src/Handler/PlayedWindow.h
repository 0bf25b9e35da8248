#pragma once

#include "Global/PlayWndInfo.h"

namespace tarn::playback {

// What a playback window plays: the operations on a window act on a device
// playback through the playback module and on local files directly.
enum class Played { None, Device, Local };

inline Played playedIn(const CPlayWndInfo* record)
{
    if (record == nullptr)
        return Played::None;
    switch (record->GetPlayType()) {
    case EnumPlayType::DevicePlayback:
        return Played::Device;
    case EnumPlayType::LocalFile:
        return Played::Local;
    default:
        return Played::None;
    }
}

// Tells the host that the window was paused or goes on, (3, 14).
void tellPaused(const CPlayWndInfo& record, bool paused);

} // namespace tarn::playback
