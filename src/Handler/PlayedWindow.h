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

} // namespace tarn::playback
