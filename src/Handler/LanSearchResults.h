#pragma once

// What a LAN search makes of the records the connection layer found: one
// record per device, in address order, each with the key the data store
// knows it by. No sockets and no state.

#include "api/TarnLanDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::handler {

// One record per device. A record whose MAC text is 17 characters long is
// kept by its MAC, one without by its serial, one with neither is dropped;
// of two records of one key the later wins, except that a record of another
// maker (vendor 3) never replaces one of the device SDK's own vendors. The
// result is in the order of the keys' texts.
std::vector<Tarn_LanDeviceInfo> mergeFound(const std::vector<Tarn_LanDeviceInfo>& found);

// The key that orders devices by address: the four numbers of the dotted
// HostIP taken in base 255 (modulo 2^32), numbers that are not there
// counting 0; 0 when the text does not start with a number.
std::uint32_t addressOrderKey(const Tarn_LanDeviceInfo& device);

// The records in ascending order of addressOrderKey; of records with equal
// keys the later comes first.
std::vector<Tarn_LanDeviceInfo> sortByAddress(const std::vector<Tarn_LanDeviceInfo>& devices);

// The key the data store knows a found device by (at most 127 characters):
// "<serial>_<MAC>" for the device SDK's own vendors, "<serial>_<serial>" for
// vendors 1 and 5, "<MAC>_<MAC>" for vendor 3, empty for any other vendor.
std::string lanDeviceKey(const Tarn_LanDeviceInfo& device);

} // namespace tarn::handler
