// Positioning a file port: seeking, single frames back, the play position.
#include "FileSource.h"
#include "Port.h"

#include <algorithm>
#include <cmath>

namespace talvo {

// The caller holds m_mutex and has checked that m_file is set. An empty file is refused first,
// because count - 1 would wrap around at zero.
bool Port::seekToFrameLocked(std::size_t index)
{
    const std::size_t count = m_file->videoFrames();
    if (count == 0)
        return fail(TALVO_ERR_FORMAT);
    // A fraction of 1.0 in a file of 100 frames arrives as 100 and becomes 99, the last frame.
    index = std::min(index, count - 1);
    m_file->seekKeyFrameBefore(index);
    m_showFrom = static_cast<std::int64_t>(index);
    m_fileEnded = false;
    m_fileEndReported = false;
    m_fileEndDrained = false;
    m_flushRequested = true;
    ++m_generation;
    ++m_controlSerial;
    if (m_paused)
        m_stepCredit = 1; // a paused port shows the picture it was moved to
    m_pacer.restart();
    m_wake.notify_all();
    return true;
}

bool Port::setPosition(float fraction)
{
    if (!m_file)
        return fail(TALVO_ERR_ORDER);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        return fail(TALVO_ERR_PARAM);
    std::lock_guard lock(m_mutex);
    const auto index
        = static_cast<std::size_t>(std::floor(fraction * static_cast<float>(m_file->videoFrames())));
    return seekToFrameLocked(index);
}

bool Port::setPositionMs(std::int64_t milliseconds)
{
    if (!m_file)
        return fail(TALVO_ERR_ORDER);
    std::lock_guard lock(m_mutex);
    const std::size_t count = m_file->videoFrames();
    if (count == 0)
        return fail(TALVO_ERR_FORMAT);
    // Milliseconds count from the first frame's stamp. With stamps 1000, 1040 and 1080, a request
    // for 50 gives target 1050 and stops at index 1; a negative request stays at index 0, and one
    // past the end stops at the last frame.
    const std::int64_t target = m_file->stampOf(0) + milliseconds;
    std::size_t index = 0;
    while (index + 1 < count && m_file->stampOf(index + 1) <= target)
        ++index;
    return seekToFrameLocked(index);
}

bool Port::prevFrame()
{
    std::unique_lock lock(m_mutex);
    waitForShownLocked(lock);
    if (!m_file)
        return stepBackLocked();
    const std::int64_t shown = m_shownIndex.load(std::memory_order_relaxed);
    if (shown <= 0)
        return fail(TALVO_ERR_ORDER);
    // Set before the seek, which grants its step credit only to a paused port.
    m_paused = true;
    return seekToFrameLocked(static_cast<std::size_t>(shown - 1));
}

float Port::position() const
{
    if (!m_file)
        return -1.0f;
    const std::size_t count = m_file->videoFrames();
    const std::int64_t shown = m_shownIndex.load(std::memory_order_relaxed);
    if (count == 0 || shown < 0)
        return 0.0f;
    // Counts the shown frame as played, so index 99 of 100 gives 1.0.
    return static_cast<float>(shown + 1) / static_cast<float>(count);
}

} // namespace talvo
