#include "render/draw_over_area.h"

#include "render/parallel.h"
#include "render/simd.h"
#include "render/working_copy.h"

#include <QPainter>
#include <algorithm>
#include <exception>
#include <mutex>

namespace lumetra {

namespace {

// Source-over of overlay pixels weighted by coverage: d = s·c + d·(1 − sa·c). An opaque pixel
// stays opaque whatever is drawn over it. No coverage leaves d as it is, so no pixel is skipped:
// the loop runs without branches, many pixels at a time.
LUMETRA_HOT_LOOP void blendRow(uchar *__restrict dst, const uchar *__restrict src, const uchar *__restrict coverage,
                               int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned c = coverage[i];
        const uchar *s = src + i * 4;
        uchar *d = dst + i * 4;
        unsigned sc[4];
        for (int k = 0; k < 4; ++k)
            sc[k] = (s[k] * c + 127) / 255;
        const unsigned keep = 255 - sc[3];
        for (int k = 0; k < 4; ++k)
            d[k] = uchar(sc[k] + (d[k] * keep + 127) / 255);
    }
}

// The coverage of a row drawn by QPainter (its alpha), cut by a second one when there is one.
LUMETRA_HOT_LOOP void coverageRow(uchar *__restrict out, const quint32 *__restrict shape, const quint32 *__restrict cut,
                                  int count)
{
    if (cut) {
        for (int i = 0; i < count; ++i)
            out[i] = uchar(((shape[i] >> 24) * (cut[i] >> 24) + 127) / 255);
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = uchar(shape[i] >> 24);
    }
}

// The path's anti-aliased coverage over rect (pixel space), in scratch drawn in QPainter's native
// format (far faster for it than a one-byte mask).
const QImage &coverageOver(QImage &scratch, const QPainterPath &path, const QRect &rect)
{
    if (scratch.width() < rect.width() || scratch.height() < rect.height())
        scratch = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull())
        throw std::bad_alloc();
    scratch.fill(0);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-rect.left(), -rect.top());
    p.fillPath(path, Qt::black);
    return scratch;
}

} // namespace

SubpathIndex::SubpathIndex(const QPainterPath &path) : m_rule(path.fillRule())
{
    // Elements copied as they are, so each subpath rasterises exactly as it does inside the path.
    QPainterPath part;
    auto close = [&] {
        if (part.elementCount() == 0)
            return;
        m_parts.push_back({part, part.controlPointRect()});
        part = QPainterPath();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            part.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            part.lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            part.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    close();
}

QPainterPath SubpathIndex::reaching(const QRect &rect) const
{
    const QRectF reach = QRectF(rect).adjusted(-1, -1, 1, 1);
    QPainterPath out;
    out.setFillRule(m_rule);
    for (const Part &part : m_parts)
        if (part.bounds.left() <= reach.right() && part.bounds.right() >= reach.left() &&
            part.bounds.top() <= reach.bottom() && part.bounds.bottom() >= reach.top())
            out.addPath(part.path);
    return out;
}

void forEachBand(int count, const std::function<void(int band)> &work)
{
    std::mutex lock;
    std::exception_ptr failure;
    parallelFor(count, 1, [&](int first, int last) {
        for (int band = first; band < last; ++band) {
            {
                const std::lock_guard<std::mutex> held(lock);
                if (failure)
                    return;
            }
            try {
                work(band);
            } catch (...) {
                const std::lock_guard<std::mutex> held(lock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

Image drawOverArea(const Image &image, const QPainterPath &area, const std::function<Overlay(const QRect &run)> &overlayFor,
                   const std::optional<QPainterPath> &clip)
{
    QRect bounds = area.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), image.size()));
    if (clip)
        bounds &= clip->boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (area.isEmpty() || bounds.isEmpty())
        return image;
    QImage out = workingCopy(image.qimage());
    if (out.isNull())
        throw std::bad_alloc();
    if (out.format() != Image::kFormat)
        out.convertTo(Image::kFormat);
    uchar *const pixels = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // Tile by tile, each from the subpaths that reach it: many overlapping outlines in one fill
    // (the brushes' circles) slow the rasteriser down far more than their pixels.
    const SubpathIndex parts(area);
    const std::optional<SubpathIndex> clipParts = clip ? std::optional<SubpathIndex>(*clip) : std::nullopt;
    const int T = kOverlayTile;
    forEachBand((bounds.height() + T - 1) / T, [&](int index) {
        const int top = bounds.top() + index * T;
        const int rows = std::min(T, bounds.bottom() + 1 - top);
        // The coverage over the band; a tile is touched when any of its pixels is covered.
        QImage band(bounds.width(), rows, QImage::Format_Alpha8);
        if (band.isNull())
            throw std::bad_alloc();
        std::vector<bool> touched;
        QImage scratch, clipScratch;
        for (int left = bounds.left(); left <= bounds.right(); left += T) {
            const QRect tile(left, top, std::min(T, bounds.right() + 1 - left), rows);
            const QPainterPath here = parts.reaching(tile);
            bool any = false;
            if (!here.isEmpty()) {
                const QImage &shape = coverageOver(scratch, here, tile);
                const QImage *cut = clipParts ? &coverageOver(clipScratch, clipParts->reaching(tile), tile) : nullptr;
                for (int y = 0; y < rows; ++y) {
                    uchar *row = band.scanLine(y) + (left - bounds.left());
                    coverageRow(row, reinterpret_cast<const quint32 *>(shape.constScanLine(y)),
                                cut ? reinterpret_cast<const quint32 *>(cut->constScanLine(y)) : nullptr, tile.width());
                    any = any || std::any_of(row, row + tile.width(), [](uchar c) { return c != 0; });
                }
            }
            touched.push_back(any);
        }
        for (size_t first = 0; first < touched.size();) {
            if (!touched[first]) {
                ++first;
                continue;
            }
            size_t end = first + 1;
            while (end < touched.size() && touched[end])
                ++end;
            const int left = bounds.left() + int(first) * T;
            const QRect run(left, top, std::min(bounds.right() + 1, bounds.left() + int(end) * T) - left, rows);
            first = end;
            const Overlay overlay = overlayFor(run);
            // The part of the run the picture reaches.
            const QRect reach = run.intersected(QRect(overlay.origin, overlay.picture.size()));
            for (int y = reach.top(); y <= reach.bottom(); ++y) {
                const uchar *src = overlay.picture.constScanLine(y - overlay.origin.y()) + (reach.left() - overlay.origin.x()) * 4;
                const uchar *coverage = band.constScanLine(y - top) + (reach.left() - bounds.left());
                blendRow(pixels + y * stride + reach.left() * 4, src, coverage, reach.width());
            }
        }
    });
    return Image(out);
}

} // namespace lumetra
