#pragma once

#include "StreamFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo {

// ITU-T G.711 to 16-bit linear samples; one output sample per input byte.
void decodeAlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out);
void decodeUlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out);

// The sound of an audio frame as 16-bit samples: G.711 decoded, PCM as it
// is. False for a codec or rate the player does not know (0 rate).
bool audioSamples(const TsfHeader& header, const std::uint8_t* payload, std::vector<std::int16_t>& out);

} // namespace talvo
