#pragma once
// Writing a region as an 8-bit grey PNG: 255 inside, 0 outside.

#include "render/flood_fill.h"

#include <QString>

namespace lumetra::cli {

void writeMaskPng(const FillMask &mask, int width, int height, const QString &path);

} // namespace lumetra::cli
