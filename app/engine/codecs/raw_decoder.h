#pragma once
// Camera raw files through LibRaw: the preview the camera embedded (what it showed on its screen)
// for the viewer, and the raw data developed (camera white balance, sRGB, 8 bits) for editing.

#include "models/image.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace lumetra {

// The container of a camera raw file: TIFF-based (DNG, CR2, NEF, ARW, PEF, SRW), Olympus, Panasonic,
// Fujifilm or the ISO media box of CR3. Plain TIFF pictures look the same: LibRaw tells them apart.
bool mayBeRaw(const QByteArray &bytes);

struct RawPreview {
    QByteArray jpeg;  // the embedded JPEG, or empty when the camera stored a bitmap
    QImage bitmap;    // the embedded bitmap, when there is no JPEG
    int orientation = 1; // how to turn the stored picture upright (EXIF numbering)
    QSize fullSize;   // the upright size of the developed picture
};

// The embedded preview; nothing when the bytes are not a raw file LibRaw knows. Throws DecodeError
// when the raw file is damaged, too large or has no usable preview.
std::optional<RawPreview> rawPreview(const QByteArray &bytes);

// The raw data developed, upright; nothing when the bytes are not a raw file LibRaw knows. Throws
// DecodeError when the data is damaged or too large.
std::optional<Image> developRaw(const QByteArray &bytes);

} // namespace lumetra
