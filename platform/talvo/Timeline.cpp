#include "Timeline.h"

namespace talvo {

std::int64_t StreamTimeline::stamp(const TsfHeader& header)
{
    if (header.kind == TSF_KIND_KEY_FRAME) {
        m_baseMs = static_cast<std::int64_t>(header.timeSec) * 1000;
        m_index = 0;
        m_frameRate = header.frameRate != 0 ? header.frameRate : kDefaultFrameRate;
    } else if (header.kind == TSF_KIND_VIDEO) {
        ++m_index;
    }
    return m_baseMs + static_cast<std::int64_t>(m_index) * 1000 / m_frameRate;
}

} // namespace talvo
