#pragma once

// One media frame in the framed stream format (docs/stream-format.md).

#include "MediaFeed.h"

#include <cstdint>
#include <string>

namespace tarn::devsim {

// The frame's header and payload; a key frame is dated `keySecond`. Empty
// when the format cannot carry the frame.
std::string frameBytes(const MediaFrame& frame, std::uint32_t keySecond);

} // namespace tarn::devsim
