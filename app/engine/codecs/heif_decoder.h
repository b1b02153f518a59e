#pragma once
// HEIC, HEIF and AVIF pictures through libheif: the primary image, upright (its rotation and
// mirroring boxes applied), with its alpha, brought to 8-bit sRGB from its ICC profile or its
// coded colour description.

#include "models/image.h"

#include <QByteArray>
#include <QSize>

namespace lumetra {

// The file begins with an ISO media "ftyp" box naming a HEIF or AVIF brand.
bool looksLikeHeif(const QByteArray &bytes);

struct HeifPicture {
    Image image;
    QSize fullSize; // the primary image's upright size
};

// The primary image; with a valid bound, the smallest thumbnail the file embeds that still covers
// the bound (a phone's 320-pixel thumbnail fills a strip entry at a fraction of the work), else the
// primary image. Throws DecodeError for a damaged file, more items than any picture needs, a side
// beyond kMaxImageSide or a codec Debian's libheif lacks.
HeifPicture decodeHeif(const QByteArray &bytes, QSize bound = QSize());

// The number of items the file's item information box declares; -1 when it has none.
qint64 heifItemCount(const QByteArray &bytes);

// The most items we let libheif read: a picture of the largest size cut into 256-pixel tiles,
// with room for thumbnails and metadata.
constexpr qint64 kMaxHeifItems = 4096 + 64;

} // namespace lumetra
