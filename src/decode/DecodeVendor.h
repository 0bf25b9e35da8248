#pragma once

#include "api/TarnDevice.h"

#include <cstdint>
#include <initializer_list>

namespace tarn::decode {

// Which vendors an operation of a decode channel serves.
enum class VendorSet {
    Player,      // the stream player decodes their streams
    Open,        // a channel opens a player stream for them
    File,        // a channel plays their recorded files
    TalkInput,   // talk audio from the device is fed to the player
    PictureSize, // the player reports their picture size
};

bool inVendorSet(VendorSet set, int vendor);

} // namespace tarn::decode
