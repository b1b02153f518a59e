/*
 * Brings rasters to one shared pixel format and converts them to and from packed bytes. Byte
 * copies go row by row, because QImage rows may be padded while the byte arrays are not.
 */
#include "models/image.h"

#include "support/pixel_memory.h"

#include <cstring>
#include <new>

namespace lumetra {

Image::Image(const QImage &image)
    : m_image(image.isNull() || image.format() == kFormat ? image : image.convertToFormat(kFormat))
{
}

Image::Image(QImage &&image) : m_image(std::move(image))
{
    if (!m_image.isNull() && m_image.format() != kFormat)
        m_image.convertTo(kFormat);
}

QByteArray Image::rgbaBytes() const
{
    const qsizetype row = qsizetype(width()) * 4;
    QByteArray out(row * height(), Qt::Uninitialized);
    for (int y = 0; y < height(); ++y)
        std::memcpy(out.data() + row * y, m_image.constScanLine(y), size_t(row));
    return out;
}

Image Image::fromRgbaBytes(const QByteArray &bytes, int width, int height)
{
    // Width is widened before multiplying, so the product is not computed in int. A 3 × 2 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4)
        return {};
    QImage pixels(width, height, kFormat);
    if (pixels.isNull())
        return {};
    const qsizetype row = qsizetype(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.scanLine(y), bytes.constData() + row * y, size_t(row));
    return Image(pixels);
}

QImage Image::newPixels(int width, int height)
{
    // Pooled memory: fresh pages cost more to fault in than most drawing takes.
    QImage pixels;
    try {
        pixels = pooledImage(width, height, kFormat);
    } catch (const std::bad_alloc &) {
        // Allocation failure becomes a null image, so callers test isNull() instead of catching.
        return {};
    }
    // The fill is what makes the new buffer transparent.
    if (!pixels.isNull())
        pixels.fill(Qt::transparent);
    return pixels;
}

} // namespace lumetra
