/*
 * Dates stream frames by counting them at the frame rate and checking the count against each key
 * frame's second.
 */
#include "Timeline.h"

namespace talvo {

std::int64_t StreamTimeline::stamp(const TsfHeader& header)
{
    if (header.kind == TSF_KIND_KEY_FRAME) {
        const std::uint32_t rate = header.frameRate != 0 ? header.frameRate : kDefaultFrameRate;
        const std::int64_t next = at(m_index + 1);
        // At 25 frames a second from 10000 ms, frame 24 is at 10960; a key frame naming second 11
        // goes on at 11000, one naming 13 restarts at 13000.
        if (m_started && rate == m_frameRate && next / 1000 == header.timeSec) {
            ++m_index;
        } else {
            m_baseMs
                = m_started && next / 1000 == header.timeSec ? next : std::int64_t{header.timeSec} * 1000;
            m_index = 0;
            m_frameRate = rate;
        }
        m_started = true;
    } else if (header.kind == TSF_KIND_VIDEO) {
        ++m_index;
    }
    return at(m_index);
}

} // namespace talvo
