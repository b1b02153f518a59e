#pragma once
// Image: an immutable, shared raster. Copies share the pixels; nothing can edit them in place.
// The pixels are a QImage in Format_RGBA8888_Premultiplied, which is exactly the byte layout of an
// RgbaBuffer (R, G, B, A, premultiplied) — though a QImage row may be padded; use rgba() for bytes.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace lumetra {

class Image {
public:
    static constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

    Image() = default;
    // Converts to the shared format when needed; a null QImage gives a null Image.
    explicit Image(const QImage &image);
    // The same, converting in place when nothing else shares the pixels (a decoder's frame): no
    // second picture-sized buffer.
    explicit Image(QImage &&image);

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }

    // Read-only access for drawing and reading; detaching copies never touch this image.
    const QImage &qimage() const { return m_image; }
    const uchar *constBits() const { return m_image.constBits(); }
    qsizetype bytesPerLine() const { return m_image.bytesPerLine(); }

    // True when both share the same pixel storage (the history compares images by identity).
    bool sameAs(const Image &other) const { return m_image.cacheKey() == other.m_image.cacheKey(); }

    // Fresh tightly packed RGBA bytes (width × height × 4).
    QByteArray rgbaBytes() const;
    // Builds an image from tightly packed premultiplied RGBA bytes; null when the size does not match.
    static Image fromRgbaBytes(const QByteArray &bytes, int width, int height);
    // A new transparent pixel buffer to draw into before wrapping it in an Image.
    static QImage newPixels(int width, int height);

private:
    QImage m_image;
};

} // namespace lumetra
