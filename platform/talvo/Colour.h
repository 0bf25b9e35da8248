#pragma once

#include <array>
#include <cstdint>

namespace talvo {

struct Picture;

// Brightness, contrast, saturation and hue, each 0 to 128 with 64 neutral.
struct ColourValues {
    int brightness = 64;
    int contrast = 64;
    int saturation = 64;
    int hue = 64;

    bool neutral() const { return brightness == 64 && contrast == 64 && saturation == 64 && hue == 64; }
    bool valid() const;
};

// Applies colour values to pictures in place. Neutral values are not applied
// at all, so they cost nothing.
class ColourAdjuster {
public:
    ColourAdjuster() { set(ColourValues{}); }
    void set(const ColourValues& values);
    const ColourValues& values() const { return m_values; }
    void apply(Picture& picture) const;

private:
    ColourValues m_values;
    std::array<std::uint8_t, 256> m_luma{};
    int m_cosScaled = 0; // saturation × cos(hue), in 1/4096
    int m_sinScaled = 0;
};

} // namespace talvo
