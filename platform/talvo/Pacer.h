#pragma once

#include "Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace talvo {

// When the next picture is due. Played back, pictures follow the frame rate
// times the speed (1/8 to 8). Live at fluency 1, a picture is due as soon as
// it is decoded; at higher fluency it follows the frame rate while no more
// than `fluency` frames wait, and is shown at once when more do, so a live
// stream never falls behind for long.
class Pacer {
public:
    static constexpr int kMaxSpeedSteps = 3; // 2^3 = 8 times faster or slower
    static constexpr int kMinFluency = 1;
    static constexpr int kMaxFluency = 6;

    void setLive(bool live) { m_live = live; }
    void setFluency(int level);
    int fluency() const { return m_fluency; }
    bool faster();
    bool slower();
    void normalSpeed() { m_speedSteps = 0; }
    // The next picture is due at once, and the rhythm starts from it.
    void restart() { m_last.reset(); }

    // Nothing: show at once.
    std::optional<SteadyTime> due(SteadyTime now, std::uint32_t frameRate, std::size_t framesWaiting);
    // Records that a picture was shown at `when`.
    void shown(SteadyTime when) { m_last = when; }

private:
    std::chrono::microseconds interval(std::uint32_t frameRate) const;

    std::optional<SteadyTime> m_last;
    int m_speedSteps = 0;
    int m_fluency = kMinFluency;
    bool m_live = true;
};

} // namespace talvo
