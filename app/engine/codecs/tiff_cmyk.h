#pragma once
// CMYK TIFF pictures (scans and print files) with their ICC profile, turned into sRGB through
// Little CMS. Qt's TIFF reader turns CMYK into RGB without the profile, which shifts every colour;
// it still reads CMYK files that carry none.

#include "models/image.h"

#include <QByteArray>
#include <optional>

namespace lumetra {

// The first page, when it is CMYK (8 or 16 bits, in strips, optionally with alpha) and carries an
// ICC profile; nothing for any other TIFF. Throws DecodeError for a damaged or too large one.
std::optional<Image> decodeCmykTiff(const QByteArray &bytes);

} // namespace lumetra
