/*
 * Turns the four colour settings into a luma table and two fixed-point factors once, in set(), so
 * that apply() needs only lookups and integer arithmetic per sample. set() takes values as they
 * come; valid() is the separate range check.
 */
#include "Colour.h"

#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace talvo {

namespace {

constexpr int kNeutral = 64;
constexpr int kMax = 128;
constexpr int kFixedOne = 4096;
constexpr int kChromaZero = 128;

std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

} // namespace

bool ColourValues::valid() const
{
    const auto inRange = [](int v) { return v >= 0 && v <= kMax; };
    return inRange(brightness) && inRange(contrast) && inRange(saturation) && inRange(hue);
}

void ColourAdjuster::set(const ColourValues& values)
{
    m_values = values;
    // Contrast scales around mid-grey (0 flat, 64 as is, 128 double);
    // brightness shifts by up to half the range either way.
    const double contrast = static_cast<double>(values.contrast) / kNeutral;
    // Brightness 0 gives -128, 64 gives 0 and 128 gives +128.
    const int shift = (values.brightness - kNeutral) * 2;
    // With contrast 128 and neutral brightness, luma 200 becomes 72 * 2 + 128 = 272, clamped to
    // 255.
    for (int y = 0; y < 256; ++y)
        m_luma[static_cast<std::size_t>(y)]
            = clampByte(static_cast<int>(std::lround((y - 128) * contrast)) + 128 + shift);
    // Saturation scales the chroma vector, hue turns it (up to half a turn).
    const double saturation = static_cast<double>(values.saturation) / kNeutral;
    // Hue 0 is minus half a turn, 96 a quarter turn, 128 half a turn.
    const double angle = static_cast<double>(values.hue - kNeutral) / kNeutral * std::numbers::pi;
    m_cosScaled = static_cast<int>(std::lround(saturation * std::cos(angle) * kFixedOne));
    m_sinScaled = static_cast<int>(std::lround(saturation * std::sin(angle) * kFixedOne));
}

void ColourAdjuster::apply(Picture& picture) const
{
    if (m_values.neutral() || !picture.valid())
        return;
    std::uint8_t* y = picture.y();
    for (std::size_t i = 0, n = picture.lumaSize(); i < n; ++i)
        y[i] = m_luma[y[i]];
    std::uint8_t* u = picture.u();
    std::uint8_t* v = picture.v();
    for (std::size_t i = 0, n = picture.chromaSize(); i < n; ++i) {
        // Both inputs are read before either is overwritten, as each output needs both. At hue 96
        // and neutral saturation, (10, 0) turns into (0, 10).
        const int cu = u[i] - kChromaZero;
        const int cv = v[i] - kChromaZero;
        u[i] = clampByte(kChromaZero + (cu * m_cosScaled - cv * m_sinScaled) / kFixedOne);
        v[i] = clampByte(kChromaZero + (cu * m_sinScaled + cv * m_cosScaled) / kFixedOne);
    }
}

} // namespace talvo
