/*
 * Works out when the next picture is due from the time of the last one, the frame rate and the
 * speed. The caller asks due() and reports each picture with shown(); it must do its own locking.
 */
#include "Pacer.h"

#include <algorithm>

namespace talvo {

namespace {
constexpr std::uint32_t kFallbackFrameRate = 25;
// A player that is this far behind its rhythm starts a new one rather than
// rushing through the pictures it missed.
constexpr auto kMaxLateness = std::chrono::milliseconds(500);
} // namespace

void Pacer::setFluency(int level) { m_fluency = std::clamp(level, kMinFluency, kMaxFluency); }

bool Pacer::faster()
{
    if (m_speedSteps >= kMaxSpeedSteps)
        return false;
    ++m_speedSteps;
    return true;
}

bool Pacer::slower()
{
    if (m_speedSteps <= -kMaxSpeedSteps)
        return false;
    --m_speedSteps;
    return true;
}

std::chrono::microseconds Pacer::interval(std::uint32_t frameRate) const
{
    const std::int64_t base = 1000000 / (frameRate != 0 ? frameRate : kFallbackFrameRate);
    // Each step halves or doubles the interval: 25 frames a second give 40 ms, 5 ms at step 3 and
    // 320 ms at step -3.
    const std::int64_t scaled = m_speedSteps >= 0 ? base >> m_speedSteps : base << -m_speedSteps;
    return std::chrono::microseconds(scaled);
}

std::optional<SteadyTime> Pacer::due(SteadyTime now, std::uint32_t frameRate, std::size_t framesWaiting)
{
    if (m_live && (m_fluency == kMinFluency || framesWaiting > static_cast<std::size_t>(m_fluency)))
        return std::nullopt;
    if (!m_last)
        return std::nullopt;
    const SteadyTime next = *m_last + interval(frameRate);
    if (next + kMaxLateness < now)
        return std::nullopt;
    // May lie up to 500 ms in the past, which lets a late player catch up.
    return next;
}

} // namespace talvo
