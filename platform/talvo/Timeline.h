#pragma once

#include "StreamFormat.h"

#include <cstdint>

namespace talvo {

// Dates the frames of a stream in milliseconds since 1970. A key frame
// carries only its second; the frames count on at the frame rate from there.
// While the count stays within the second that each key frame names, it goes
// on, so times stay exact below the second; when it does not (a gap, a
// clock change), the key frame's second starts the count anew.
class StreamTimeline {
public:
    static constexpr std::uint32_t kDefaultFrameRate = 25;
    std::int64_t stamp(const TsfHeader& header);
    std::uint32_t frameRate() const { return m_frameRate; }

private:
    std::int64_t at(std::uint32_t index) const { return m_baseMs + std::int64_t{index} * 1000 / m_frameRate; }

    bool m_started = false;
    std::int64_t m_baseMs = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_frameRate = kDefaultFrameRate;
};

} // namespace talvo
