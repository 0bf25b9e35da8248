#pragma once

// Conversions between the LAN protocol's records and the host's: a search
// answer into the host's device record, and an address-change request into
// the record the change message is built from. No sockets and no state.

#include "api/TarnLan.h"

#include <string>

namespace tarn::connection {

// The search mode that asks the device SDK instead of the library's own
// LAN protocol (any other value).
constexpr int kSdkSearchMode = 1;

// The serial of a device that reports none: the MAC's hexadecimal digits
// (':' left out, at most 32 characters read) as a 64-bit number, plus 5,
// written as at least 12 lower-case digits, in the 16-digit MD5 form. A MAC that is no
// number reads as 0.
std::string serialFromMac(const char* mac, std::size_t size);

// The host's record of one search answer. `mode` kSdkSearchMode also carries
// the SDK's own fields. The answer's serial, when empty, is made up from its
// MAC. Every text of the result is terminated.
Tarn_LanDeviceInfo lanDeviceFromReply(const tagTarn_NetworkCommon_V2& reply, int mode);

// The device kind of a search answer's device type.
int deviceKindOf(int deviceType);

// The change message's record for a request: the device's new address, mask,
// gateway and ports, its MAC, the account and the host's MAC. An address text
// that is no dotted IPv4 address gives 0.0.0.0.
NetCommonRecord addressChangeRecord(const tagTarn_AddrConfig& request);

} // namespace tarn::connection
