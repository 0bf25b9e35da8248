#pragma once

// Reading a device's answer to the search request.

#include "api/TarnLan.h"

#include <cstddef>
#include <optional>

// The device described by one datagram, zero-filled but for what the answer
// carried; nothing when the datagram is no search answer of a device: 20
// bytes or shorter (the request itself), JSON that is no object, a "Ret"
// that is not the integer 100, or no object under "NetWork.NetCommon".
std::optional<tagTarn_NetworkCommon_V2> readSearchAnswer(const char* data, std::size_t size);
