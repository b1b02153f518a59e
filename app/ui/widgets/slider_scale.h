#pragma once
// Continuous values on the integer positions of a QSlider.

#include <algorithm>
#include <cmath>

namespace lumetra {

inline constexpr int kSliderSteps = 10000;

// The position showing value, clamped into min..max.
inline int sliderPosition(double value, double min, double max)
{
    if (!(max > min) || !std::isfinite(value))
        return 0;
    return int(std::lround(std::clamp((value - min) / (max - min), 0.0, 1.0) * kSliderSteps));
}

inline double sliderValue(int position, double min, double max)
{
    return min + (max - min) * position / double(kSliderSteps);
}

} // namespace lumetra
