#pragma once

// The SDK's LAN search: a broadcast request through each IPv4 interface and
// the answers read into device records. Answers come from anyone on the
// segment, so each is read as hostile: bounded texts, checked types.

#include "kostra.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quendo::sdk {

// Where an answer came from, as the socket reported it.
struct AnswerOrigin {
    std::uint32_t address = 0; // network order
    std::uint16_t port = 0;    // host order
    unsigned interfaceIndex = 0;
};

// Reads one device's description (the members of wire/Search.h, "address"
// included) into a record; false when it is no object or has no service port.
bool readDeviceDescription(const Json::Value& json, KOSTRA_NET_COMMON& out);

// Reads one datagram as the answer to the search `seq`; false when it is
// none (not a frame of the protocol, another name or seq, no service port).
bool readSearchAnswer(const char* data, std::size_t length, std::uint32_t seq, const AnswerOrigin& origin,
    KOSTRA_NET_COMMON& out);

using DeviceSink = std::function<void(KOSTRA_NET_COMMON& device)>;

// Searches for waitMs; calls `onDevice` once per device, on this thread.
// Returns the number of devices delivered, or a negative KOSTRA_ERR_* code
// when no request could go out. A readable `cancelFd` ends the wait early.
int searchLan(int cancelFd, int waitMs, const DeviceSink& onDevice);

} // namespace quendo::sdk
