/*
 * Implements the editor's pixel routines by painting into fresh or copied images and wrapping the
 * result, so the source layers keep their pixels. Edits to a layer share one path: copy its
 * pixels, paint through the layer's document-to-pixel transform, end the painter, return the new
 * image. Rendering a whole document and picking a colour both hand the layers to the renderer, the
 * latter with a canvas of one pixel.
 */
#include "render/raster.h"

#include "render/render_error.h"
#include "render/renderer.h"
#include "render/working_copy.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

namespace lumetra {

namespace {

// A private, writable copy of a layer's pixels to draw on (null for an empty layer). Running out
// of memory is told in words, naming the layer.
QImage writableCopy(const ImageLayer &layer)
{
    try {
        QImage pixels = workingCopy(layer.image.qimage());
        // Brings the copy to the format of Image, so the painting routines have one layout to deal
        // with.
        if (pixels.format() != Image::kFormat)
            pixels.convertTo(Image::kFormat);
        return pixels;
    } catch (const std::bad_alloc &) {
        throw RenderError(QStringLiteral("out of memory copying the %1 \u00d7 %2 layer \u201c%3\u201d to draw on it")
                              .arg(layer.image.width())
                              .arg(layer.image.height())
                              .arg(layer.name));
    }
}

} // namespace

RgbaBuffer rgba(const Image &image) { return image.rgbaBytes(); }

Image fromRgba(const RgbaBuffer &bytes, int width, int height)
{
    return Image::fromRgbaBytes(bytes, width, height);
}

Image blankImage(int width, int height, OptColor color)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage pixels = Image::newPixels(width, height);
    // A painter cannot draw on a null image, so a failed allocation ends here as a null result.
    if (pixels.isNull())
        return {};
    if (color) {
        // Source-over onto transparent: the colour itself, translucent if it is.
        QPainter p(&pixels);
        p.fillRect(pixels.rect(), toQColor(*color));
    }
    return Image(pixels);
}

Image flatten(QSizeF size, const LayerList &layers, OptColor background)
{
    return renderToImage(background, layers, size);
}

std::optional<QRect> opaqueBounds(const Image &image)
{
    // Alpha 8 still counts as empty, 9 does not.
    const QRect bounds = alphaBounds(image.qimage(), 8);
    if (bounds.isEmpty())
        return std::nullopt;
    return bounds;
}

QRect alphaBounds(const QImage &image, int threshold)
{
    const int w = image.width(), h = image.height();
    // Starts inverted, so the first matching pixel sets all four sides and right stays −1 when
    // there is none. Matches at (3, 2) and (7, 5) alone give left 3, top 2, right 7, bottom 5: a 5
    // × 4 rectangle, since both corners are inclusive.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uchar *row = image.constScanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] > threshold) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        // Rows are visited downwards, so the latest match is the lowest.
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

Image mergeInside(const ImageLayer &layer, const Image &newImage, const QPainterPath &path)
{
    QImage pixels = writableCopy(layer);
    if (pixels.isNull())
        return layer.image;
    {
        // The inner block ends the painter before the pixels are handed over.
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(layer.docToPixels());
        p.setClipPath(path);
        p.resetTransform(); // the clip stays where it is; drawing is in pixels again
        // The old pixels are erased first; otherwise they would show through wherever newImage is
        // translucent. Both steps go through the same clip.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(pixels.rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPoint(0, 0), newImage.qimage());
    }
    return Image(pixels);
}

// An empty layer is returned as it is, without calling draw.
Image drawOnLayer(const ImageLayer &layer, const std::function<void(QPainter &)> &draw,
                  const std::optional<QPainterPath> &clip)
{
    QImage pixels = writableCopy(layer);
    if (pixels.isNull())
        return layer.image;
    {
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Set before the clip, because the painter reads the clip path in the coordinates in force
        // at that moment.
        p.setTransform(layer.docToPixels());
        if (clip)
            p.setClipPath(*clip);
        draw(p);
    }
    return Image(pixels);
}

std::optional<Color> pickColor(QSizeF size, OptColor background, const LayerList &layers, QPointF point)
{
    // Phrased as a negated positive test so that a NaN coordinate also yields none.
    if (!(point.x() >= 0 && point.x() < size.width() && point.y() >= 0 && point.y() < size.height()))
        return std::nullopt;
    QImage pixel = Image::newPixels(1, 1);
    {
        QPainter p(&pixel);
        // Moves the wanted document pixel onto the only pixel there is: (12.7, 3.2) shifts the
        // drawing by (−12, −3).
        p.translate(-std::floor(point.x()), -std::floor(point.y()));
        paintDocument(p, background, layers, size);
    }
    const uchar *b = pixel.constBits();
    const int a = b[3];
    // Also keeps the division below from dividing by zero. A transparent spot inside the document
    // is a colour with alpha 0, not none.
    if (a == 0)
        return argb(0, 0, 0, 0);
    // Un-premultiplied: the colour as it shows, not darkened by its own translucency.
    auto straight = [a](int c) { return std::min(255, int(std::lround(c * 255.0 / a))); };
    // With alpha 128, a stored 64 becomes 64 × 255 / 128 = 127.5, rounded to 128. The cap at 255
    // matters if a channel exceeds its alpha.
    return argb(a, straight(b[0]), straight(b[1]), straight(b[2]));
}

} // namespace lumetra
