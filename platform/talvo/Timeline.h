#pragma once

#include "StreamFormat.h"

#include <cstdint>

namespace talvo {

// Dates the frames of a stream: a key frame carries its second, the frames
// after it count on at its frame rate.
class StreamTimeline {
public:
    static constexpr std::uint32_t kDefaultFrameRate = 25;
    std::int64_t stamp(const TsfHeader& header);
    std::uint32_t frameRate() const { return m_frameRate; }

private:
    std::int64_t m_baseMs = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_frameRate = kDefaultFrameRate;
};

} // namespace talvo
