#pragma once

// The LAN search of the device protocol: one frame per UDP datagram. The
// searcher broadcasts `search` with its "seq"; every device answers the
// sender with `search.reply`, the same "seq" and its description.

#include <cstddef>
#include <cstdint>

namespace quendo::wire {

inline constexpr std::uint16_t kSearchPort = 34570;
inline constexpr const char* kSearchRequest = "search";
inline constexpr const char* kSearchReply = "search.reply";
// Larger datagrams are no search answer; they are read cut and dropped.
inline constexpr std::size_t kMaxSearchDatagram = 8192;

// Members of `search.reply`.
namespace search {
inline constexpr const char* kSeq = "seq";
inline constexpr const char* kName = "name";
inline constexpr const char* kMac = "mac";
inline constexpr const char* kSerial = "serial";
inline constexpr const char* kPort = "port";
inline constexpr const char* kHttpPort = "http_port";
inline constexpr const char* kChannels = "channels";
inline constexpr const char* kType = "type";
inline constexpr const char* kModel = "model";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kMask = "mask";
inline constexpr const char* kGateway = "gateway";
// Only in the cameras a recorder finds: the camera's address (a search
// answer's address is the datagram's origin).
inline constexpr const char* kAddress = "address";
} // namespace search

// A recorder's search of the cameras on its own network, over a login:
// request `camera.search` with "kind"; the reply's "cameras" is an array of
// descriptions with the members above.
inline constexpr const char* kCameraSearch = "camera.search";
inline constexpr const char* kCameraKind = "kind";
inline constexpr const char* kCameras = "cameras";

} // namespace quendo::wire
