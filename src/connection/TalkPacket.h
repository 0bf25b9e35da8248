#pragma once

// The talk packets sent to a device: one audio frame of the framed stream
// (docs/stream-format.md) per packet, an 8-byte header naming the coding,
// then the samples. Any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn::connection {

// The talk encoding of a device-control session (request 352's format).
enum TalkEncoding : int {
    TalkPcm = 0,
    TalkPcmAlt = 1,
    TalkAlaw = 2,
    TalkEncoding3 = 3, // sends empty packets
    TalkUlaw = 4,
};

inline constexpr std::size_t kTalkHeaderBytes = 8;
// A packet is at most this long, header included.
inline constexpr std::size_t kTalkPacketBytes = 4096;

// The capture block size of an encoding, in bytes of 16-bit samples, and the
// decode port that plays the device's audio for it: ports above the play
// windows' 0 to 447 that nothing else takes (490 is the manager's talk channel).
std::size_t talkBlockBytes(int encoding);
int talkPort(int encoding);

// The packets of one captured block of 16-bit little-endian samples: at most
// kTalkPacketBytes each, so a block of any length is split. An encoding
// without a coding gives one empty packet per block.
std::vector<std::vector<std::uint8_t>> talkPackets(int encoding, const std::uint8_t* pcm, std::size_t length);

} // namespace tarn::connection
