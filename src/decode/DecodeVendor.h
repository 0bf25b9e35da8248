#pragma once

#include <cstdint>
#include <initializer_list>

// The vendor of a device record. The maker's own devices are served by the
// stream player; another maker's streams are carried but never decoded.
enum tagTarn_DeviceVendor : std::int32_t {
    TARN_VENDOR_MAKER = 0,
    TARN_VENDOR_MAKER_LEGACY = 1,
    TARN_VENDOR_RAW_RECORDER = 5,
    TARN_VENDOR_FILE_ONLY = 6,
    TARN_VENDOR_OTHER_MAKER = 7,
    TARN_VENDOR_MAKER_8 = 8,
    TARN_VENDOR_MAKER_9 = 9,
    TARN_VENDOR_MAKER_10 = 10,
};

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
