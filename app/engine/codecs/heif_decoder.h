#pragma once
// HEIC, HEIF and AVIF pictures through libheif: the primary image, upright (its rotation and
// mirroring boxes applied), with its alpha, brought to 8-bit sRGB from its ICC profile or its
// coded colour description.

#include "models/image.h"

#include <QByteArray>

namespace lumetra {

// The file begins with an ISO media "ftyp" box naming a HEIF or AVIF brand.
bool looksLikeHeif(const QByteArray &bytes);

// The primary image. Throws DecodeError for a damaged file, more items than any picture needs,
// a side beyond kMaxImageSide or a codec Debian's libheif lacks.
Image decodeHeif(const QByteArray &bytes);

// The number of items the file's item information box declares; -1 when it has none.
qint64 heifItemCount(const QByteArray &bytes);

// The most items we let libheif read: a picture of the largest size cut into 256-pixel tiles,
// with room for thumbnails and metadata.
constexpr qint64 kMaxHeifItems = 4096 + 64;

} // namespace lumetra
