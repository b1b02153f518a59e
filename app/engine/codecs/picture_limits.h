#pragma once
// The size rule every decoder applies to what a file announces, before it allocates pixels.

#include "codecs/image_decoder.h"

#include <QString>

namespace lumetra {

// Throws DecodeError when a side is beyond kMaxImageSide or not positive.
inline void checkAnnouncedSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        throw DecodeError("the picture has no pixels");
    if (width > kMaxImageSide || height > kMaxImageSide)
        throw DecodeError(QStringLiteral("the picture is too large (%1 × %2; at most %3 × %3)")
                              .arg(width)
                              .arg(height)
                              .arg(kMaxImageSide)
                              .toStdString());
}

} // namespace lumetra
