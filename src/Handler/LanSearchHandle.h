#pragma once

// The request side of the LAN services: the device search, the address
// change without login, and the address proposal and change by request that
// the login module carries out. The search and the change without login run
// on the caller's thread and block it; the other two return at once.

#include "api/TarnLan.h"

namespace tarn::handler {

// The search type that asks the connection of vendor 1, which no connection
// serves: it finds nothing.
inline constexpr int kVendorOneSearch = 2;

// Finds the devices on the local network for `waitMs`: one record per
// device, sorted by address, written to `out`, whose capacity `*count` gives
// on entry and which receives the number written. With `mapLocal` each
// device is recorded with the data store (which re-points a stored device
// that moved); without `includeKnown` devices of the device list (but for
// cloud ones) are left out. Type 1 asks the device SDK's own search, 2 the
// connection of vendor 1, any other the LAN protocol, which is asked for at
// most half the capacity (and never more than 8192 records). Nothing happens for a null pointer; during
// shutdown the count becomes 0 at once.
void searchDevice(
    Tarn_LanDeviceInfo* out, int* count, bool includeKnown, bool mapLocal, int waitMs, int type);

// Changes a found device's address without a login (blocks up to 10 s): the
// result of the connection (1, -7, -4, -1, ...), 0 when no connection serves
// the maker's devices, -1 during shutdown.
int modifyIPWithoutLogin(const tagTarn_AddrConfig* config);

// Ask the login module for an address proposal into `record` (a
// Tarn_LanDeviceInfo) and for the change of a stored device's address with
// `record` (a tagTarn_AddrConfig). 1 sent, -1 the library not started. The
// answers are host messages (1, 15) and (1, 16); the record is written on
// the module's thread and must live until then.
int getAutoGetAddressInfo(long deviceId, char* record);
int modifyDeviceIP(long deviceId, char* record);

} // namespace tarn::handler
