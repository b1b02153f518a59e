/*
 * Duplicates an image row by row in parallel, then carries over the colour table and device pixel
 * ratio, which copying the rows leaves behind.
 */
#include "render/working_copy.h"

#include "render/parallel.h"
#include "support/pixel_memory.h"

#include <algorithm>
#include <cstring>

namespace lumetra {

QImage workingCopy(const QImage &image)
{
    QImage copy = pooledImage(image.width(), image.height(), image.format());
    if (copy.isNull())
        return copy;
    // The two images may pad their rows differently, so the shorter stride is copied and each side
    // advances by its own.
    const qsizetype row = std::min(copy.bytesPerLine(), image.bytesPerLine());
    // Detached once here: scanLine() from several threads would race on the detach bookkeeping.
    uchar *to = copy.bits();
    const uchar *from = image.constBits();
    const qsizetype toStride = copy.bytesPerLine(), fromStride = image.bytesPerLine();
    parallelForPixels(image.height(), image.width(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::memcpy(to + y * toStride, from + y * fromStride, size_t(row));
    });
    copy.setColorTable(image.colorTable());
    copy.setDevicePixelRatio(image.devicePixelRatio());
    return copy;
}

} // namespace lumetra
