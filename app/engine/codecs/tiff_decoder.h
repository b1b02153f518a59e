#pragma once
// TIFF pictures through libtiff: scans and print files. 8- and 16-bit RGB, grey and palette pictures
// (the first page, with alpha, upright by its orientation tag) come straight into the shared
// format, their ICC profile brought to sRGB; CMYK pictures with an ICC profile go through Little
// CMS. Qt's TIFF reader takes what this does not (mirrored-and-turned orientations, CMYK without a
// profile, unusual sample layouts).

#include "models/image.h"

#include <QByteArray>
#include <optional>

namespace lumetra {

// The first page; nothing for a TIFF this does not read (Qt's reader then tries). Throws
// DecodeError for a damaged or too large one.
std::optional<Image> decodeTiff(const QByteArray &bytes);

} // namespace lumetra
