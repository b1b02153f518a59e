#pragma once
// The sides a dialog may give a document: the largest stays below the largest picture the file
// service opens, so whatever the editor makes it can also read back.

#include "codecs/image_decoder.h"

#include <algorithm>

namespace lumetra {

inline constexpr double kMinDocumentSide = 16;
inline constexpr double kMaxDocumentSide = 12000;
static_assert(kMaxDocumentSide <= kMaxImageSide);

inline double clampDocumentSide(double side)
{
    return std::clamp(side, kMinDocumentSide, kMaxDocumentSide);
}

} // namespace lumetra
