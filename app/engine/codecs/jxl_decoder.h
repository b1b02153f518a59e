#pragma once
// JPEG XL pictures through libjxl: upright (its orientation applied), with alpha, 8-bit sRGB.

#include "models/image.h"

#include <QByteArray>

namespace lumetra {

// The bytes begin with a JPEG XL codestream or container signature.
bool looksLikeJxl(const QByteArray &bytes);

// Throws DecodeError for a damaged or cut file and a side beyond kMaxImageSide.
Image decodeJxl(const QByteArray &bytes);

} // namespace lumetra
