#include "render/draw_over_area.h"

#include "render/parallel.h"
#include "render/simd.h"

#include <QPainter>
#include <algorithm>
#include <exception>
#include <mutex>

namespace lumetra {

namespace {

// Source-over of overlay pixels weighted by coverage: d = s·c + d·(1 − sa·c). An opaque pixel
// stays opaque whatever is drawn over it.
LUMETRA_HOT_LOOP void blendRow(uchar *dst, const uchar *src, const uchar *coverage, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned c = coverage[i];
        if (!c)
            continue;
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

bool anyCovered(const QImage &band, int rows, int from, int to)
{
    for (int y = 0; y < rows; ++y) {
        const uchar *row = band.constScanLine(y);
        if (std::any_of(row + from, row + to, [](uchar c) { return c != 0; }))
            return true;
    }
    return false;
}

} // namespace

BandedPath::BandedPath(const QPainterPath &path) : m_rule(path.fillRule())
{
    // Elements copied as they are, so each subpath rasterises exactly as it does inside the path.
    QPainterPath part;
    auto close = [&] {
        if (part.elementCount() == 0)
            return;
        const QRectF bounds = part.controlPointRect();
        m_parts.push_back({part, bounds.top(), bounds.bottom()});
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

QPainterPath BandedPath::crossing(int top, int rows) const
{
    QPainterPath out;
    out.setFillRule(m_rule);
    for (const Part &part : m_parts)
        if (part.bottom >= top - 1 && part.top <= top + rows + 1)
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

Image drawOverArea(const Image &image, const QPainterPath &area, const std::function<Overlay(const QRect &run)> &overlayFor)
{
    const QRect bounds = area.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), image.size()));
    if (area.isEmpty() || bounds.isEmpty())
        return image;
    QImage out = image.qimage().copy();
    if (out.isNull())
        throw std::bad_alloc();
    if (out.format() != Image::kFormat)
        out.convertTo(Image::kFormat);
    uchar *const pixels = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const BandedPath parts(area);
    const int T = kOverlayTile;
    forEachBand((bounds.height() + T - 1) / T, [&](int index) {
        const int top = bounds.top() + index * T;
        const int rows = std::min(T, bounds.bottom() + 1 - top);
        // The area's coverage over the band.
        QImage band(bounds.width(), rows, QImage::Format_Alpha8);
        if (band.isNull())
            throw std::bad_alloc();
        band.fill(0);
        {
            QPainter p(&band);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-bounds.left(), -top);
            p.fillPath(parts.crossing(top, rows), Qt::black);
        }
        auto touched = [&](int left) {
            const int bx = left - bounds.left();
            return anyCovered(band, rows, bx, std::min(bx + T, bounds.width()));
        };
        for (int left = bounds.left(); left <= bounds.right();) {
            if (!touched(left)) {
                left += T;
                continue;
            }
            int right = std::min(left + T, bounds.right() + 1);
            while (right <= bounds.right() && touched(right))
                right = std::min(right + T, bounds.right() + 1);
            const QRect run(left, top, right - left, rows);
            left = right;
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
