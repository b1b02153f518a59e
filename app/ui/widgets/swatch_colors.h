#pragma once
// The 20 fixed colours offered by the tool palette and the colour dialog, in their order.

#include "models/color.h"

#include <array>

namespace lumetra {

inline constexpr std::array<Color, 20> kSwatchColors{
    0xFFFFFFFF, 0xFF000000, 0xFF7B2FF7, 0xFFB487FF, 0xFFFF2DA6, 0xFFFF1744, 0xFFFF6D00,
    0xFFFFD600, 0xFFFFE08A, 0xFFC9922E, 0xFF00E676, 0xFF00695C, 0xFF00D8FF, 0xFF2962FF,
    0xFF1A237E, 0xFF795548, 0xFF9E9E9E, 0xFF37474F, 0xFFFFD1DC, 0xFFC3B1E1,
};

} // namespace lumetra
