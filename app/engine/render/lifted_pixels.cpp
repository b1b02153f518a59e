#include "render/lifted_pixels.h"

#include "render/compositor.h"
#include "render/device_rect.h"
#include "render/draw_over_area.h"
#include "render/simd.h"
#include "support/pixel_memory.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace lumetra {

namespace {

// Rows handed to a core at a time: a band of a wide picture stays in its cache while it is worked.
constexpr int kBand = 64;

// A band of rows of a detached image as an image of its own, sharing its memory: each core draws
// on its own band without touching the image's shared bookkeeping.
QImage bandOf(uchar *bits, qsizetype stride, int width, int top, int rows, QImage::Format format)
{
    return QImage(bits + top * stride, width, rows, stride, format);
}

QImage pooledOrThrow(int width, int height, QImage::Format format)
{
    QImage image = pooledImage(width, height, format);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

// A pixel covered by m (QPainter's alpha of the mask) gives m / 255 of each channel to the piece,
// rounded, and keeps exactly the rest: premultiplied values stay valid on both sides.
LUMETRA_HOT_LOOP void splitRow(const uchar *__restrict src, const quint32 *__restrict coverage, uchar *__restrict piece,
                               uchar *__restrict rest, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned m = coverage[i] >> 24;
        for (int k = 0; k < 4; ++k) {
            const unsigned s = src[i * 4 + k];
            const unsigned p = (s * m + 127) / 255;
            piece[i * 4 + k] = uchar(p);
            if (rest)
                rest[i * 4 + k] = uchar(s - p);
        }
    }
}

} // namespace

LiftedPixels liftPixels(const Image &image, const QPainterPath &mask, bool cut)
{
    LiftedPixels out;
    out.rest = image;
    out.rect = alignedDeviceRect(mask.boundingRect()) & QRect(QPoint(0, 0), image.size());
    if (out.rect.isEmpty() || image.isNull())
        return out;
    const QRect rect = out.rect;
    QImage piece = pooledOrThrow(rect.width(), rect.height(), Image::kFormat);
    QImage rest = cut ? pooledOrThrow(image.width(), image.height(), Image::kFormat) : QImage();
    // Detached once, before the threads.
    uchar *pieceBits = piece.bits();
    uchar *restBits = cut ? rest.bits() : nullptr;
    const uchar *src = image.constBits();
    const qsizetype srcStride = image.bytesPerLine(), pieceStride = piece.bytesPerLine();
    const qsizetype restStride = cut ? rest.bytesPerLine() : 0;
    const SubpathIndex parts(mask);
    // A cut visits every row (the rest is a whole new image); a copy only the piece's.
    const int first = cut ? 0 : rect.top(), end = cut ? image.height() : rect.bottom() + 1;
    forEachBand((end - first + kBand - 1) / kBand, [&](int band) {
        const int top = first + band * kBand, rows = std::min(kBand, end - top);
        if (cut) {
            // Rows and parts of rows beyond the piece stay as they are.
            for (int y = top; y < top + rows; ++y) {
                const uchar *from = src + y * srcStride;
                uchar *to = restBits + y * restStride;
                if (y < rect.top() || y > rect.bottom()) {
                    std::memcpy(to, from, size_t(image.width()) * 4);
                    continue;
                }
                std::memcpy(to, from, size_t(rect.left()) * 4);
                std::memcpy(to + (rect.right() + 1) * 4, from + (rect.right() + 1) * 4,
                            size_t(image.width() - rect.right() - 1) * 4);
            }
        }
        const QRect here = QRect(rect.left(), top, rect.width(), rows) & rect;
        if (here.isEmpty())
            return;
        // The mask's coverage over this band, drawn in QPainter's native format (its fastest).
        PixelMemory memory(size_t(here.width()) * here.height() * 4);
        QImage coverage(static_cast<uchar *>(memory.data()), here.width(), here.height(), qsizetype(here.width()) * 4,
                        QImage::Format_ARGB32_Premultiplied);
        coverage.fill(0);
        {
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-here.left(), -here.top());
            p.fillPath(parts.reaching(here), Qt::black);
        }
        for (int y = here.top(); y <= here.bottom(); ++y)
            splitRow(src + y * srcStride + rect.left() * 4,
                     reinterpret_cast<const quint32 *>(coverage.constScanLine(y - here.top())),
                     pieceBits + (y - rect.top()) * pieceStride, cut ? restBits + y * restStride + rect.left() * 4 : nullptr,
                     rect.width());
    });
    out.piece = Image(piece);
    if (cut)
        out.rest = Image(rest);
    return out;
}

QTransform snappedToPixelGrid(const QTransform &t)
{
    constexpr double kClose = 1e-6;
    const auto snap = [](double v) {
        const double whole = std::round(v);
        return std::abs(v - whole) < kClose ? whole : v;
    };
    return QTransform(snap(t.m11()), snap(t.m12()), snap(t.m13()), snap(t.m21()), snap(t.m22()), snap(t.m23()),
                      snap(t.dx()), snap(t.dy()), snap(t.m33()));
}

namespace {

// The piece's pixels rearranged by the linear part of t, when t maps whole pixels onto whole pixels
// (coefficients 0 and ±1 making a mirror or a quarter turn, an offset of whole pixels), with where
// they land; nullopt for any other transform.
std::optional<std::pair<QImage, QPoint>> onTheGrid(const QImage &piece, const QTransform &t)
{
    const auto unit = [](double v) { return v == 0 || v == 1 || v == -1; };
    if (t.type() == QTransform::TxProject || !unit(t.m11()) || !unit(t.m12()) || !unit(t.m21()) || !unit(t.m22()) ||
        std::abs(t.m11() * t.m22() - t.m12() * t.m21()) != 1 || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > kDeviceLimit || std::abs(t.dy()) > kDeviceLimit)
        return std::nullopt;
    const QRectF lands = t.mapRect(QRectF(QPointF(0, 0), QSizeF(piece.size())));
    const QPoint at(int(lands.left()), int(lands.top()));
    if (t.type() <= QTransform::TxTranslate)
        return std::pair{piece, at};
    // Mirrors and quarter turns copy pixels: the toolkit does them without sampling.
    const QImage turned = piece.transformed(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0));
    if (turned.isNull())
        throw std::bad_alloc();
    return std::pair{turned.convertToFormat(Image::kFormat), at};
}

} // namespace

Image placePiece(const Image &base, const Image &piece, const QTransform &pieceToBase)
{
    if (base.isNull())
        return base;
    const QTransform t = snappedToPixelGrid(pieceToBase);
    const std::optional<std::pair<QImage, QPoint>> asItIs = piece.isNull() ? std::nullopt : onTheGrid(piece.qimage(), t);
    QImage out = pooledOrThrow(base.width(), base.height(), Image::kFormat);
    uchar *bits = out.bits(); // detached once, before the threads
    const qsizetype stride = out.bytesPerLine(), baseStride = base.bytesPerLine();
    const uchar *from = base.constBits();
    const QRect reach = piece.isNull() ? QRect()
                                       : alignedDeviceRect(t.mapRect(QRectF(QPointF(0, 0), QSizeF(piece.size())))) & out.rect();
    // Each band is copied, then the piece drawn over it while its rows are still in the core's cache.
    forEachBand((base.height() + kBand - 1) / kBand, [&](int band) {
        const int top = band * kBand, rows = std::min(kBand, base.height() - top);
        for (int y = top; y < top + rows; ++y)
            std::memcpy(bits + y * stride, from + y * baseStride, size_t(base.width()) * 4);
        if (reach.isEmpty() || top > reach.bottom() || top + rows <= reach.top())
            return;
        QImage rowsHere = bandOf(bits, stride, out.width(), top, rows, Image::kFormat);
        if (asItIs) {
            composite(rowsHere, asItIs->first, asItIs->second - QPoint(0, top), CompositeOp::normal, 1);
            return;
        }
        QPainter p(&rowsHere);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(t * QTransform::fromTranslate(0, -top));
        p.drawImage(QPointF(0, 0), piece.qimage());
    });
    return Image(out);
}

} // namespace lumetra
