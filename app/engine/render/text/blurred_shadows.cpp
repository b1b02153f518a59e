#include "render/text/blurred_shadows.h"

#include "render/gaussian_blur.h"
#include "render/painter_pixels.h"
#include "render/smooth_enlarge.h"
#include "render/text/text_scratch.h"
#include "render/text/tinted_coverage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumetra {

namespace {

// Wide blurs are made on a mask reduced by this factor and drawn enlarged: the result differs
// from a full-size blur by far less than the blur itself, at a fraction of the cost.
int reductionFor(double sigma)
{
    if (sigma < 3)
        return 1;
    if (sigma < 8)
        return 2;
    int factor = 4;
    while (sigma / (2 * factor) >= 3 && factor < 64)
        factor *= 2;
    return factor;
}

// Adds a row of coverage to running column sums.
void addRow(const uchar *row, quint16 *sums, int count)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        __m128i *low = reinterpret_cast<__m128i *>(sums + x), *high = reinterpret_cast<__m128i *>(sums + x + 8);
        _mm_storeu_si128(low, _mm_add_epi16(_mm_loadu_si128(low), _mm_unpacklo_epi8(v, zero)));
        _mm_storeu_si128(high, _mm_add_epi16(_mm_loadu_si128(high), _mm_unpackhi_epi8(v, zero)));
    }
#endif
    for (; x < count; ++x)
        sums[x] = quint16(sums[x] + row[x]);
}

// The casting shape's coverage in device pixels (Format_Alpha8), over area.
QImage coverageOf(const QTransform &transform, const QRect &area,
                  const std::function<void(QPainter &, const QBrush &)> &drawShape)
{
    QImage mask = textScratch(TextScratch::coverageMask, area.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return {};
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(transform * QTransform::fromTranslate(-area.left(), -area.top()));
    drawShape(painter, QBrush(Qt::white));
    return mask;
}

// The coverage with pad pixels before it on each axis, cut in factor × factor blocks: each pixel
// of the result (size of them) is the mean of a block, counting what lies beyond the coverage as
// empty. Factors are powers of two.
QImage reduced(const QImage &coverage, QPoint pad, QSize size, int factor, QImage small)
{
    if (small.isNull())
        return {};
    const int shift = std::countr_zero(unsigned(factor));
    const int half = factor * factor / 2;
    // The coverage's columns that fall in the result, and their sums over a block's rows.
    const int first = std::max(0, -pad.x()), last = std::min(coverage.width(), size.width() * factor - pad.x());
    std::vector<quint16> columns(size_t(std::max(0, last - first)));
    for (int sy = 0; sy < size.height(); ++sy) {
        std::fill(columns.begin(), columns.end(), quint16(0));
        for (int k = 0; k < factor; ++k) {
            const int y = sy * factor + k - pad.y();
            if (y >= 0 && y < coverage.height())
                addRow(coverage.constScanLine(y) + first, columns.data(), int(columns.size()));
        }
        uchar *out = small.scanLine(sy);
        std::memset(out, 0, size_t(size.width()));
        int sum = 0, block = (first + pad.x()) >> shift;
        for (int x = first; x < last; ++x) {
            sum += columns[size_t(x - first)];
            if (((x + pad.x() + 1) & (factor - 1)) == 0 || x + 1 == last) { // a block ends
                out[block] = uchar((sum + half) >> (2 * shift));
                sum = 0;
                ++block;
            }
        }
    }
    return small;
}

int floorTo(int value, int step) { return int(std::floor(double(value) / step)) * step; }

// Moves a mask's content by a fraction of its pixels (tx, ty in 0..1) to the right and down,
// each pixel interpolated between its neighbours; what enters from beyond the edges is empty.
void moveWithinPixel(QImage &mask, double tx, double ty)
{
    const int wx = int(std::lround(tx * 256)), wy = int(std::lround(ty * 256));
    const int width = mask.width();
    if (wx > 0)
        for (int y = 0; y < mask.height(); ++y) {
            uchar *row = mask.scanLine(y);
            for (int x = width - 1; x >= 0; --x)
                row[x] = uchar((row[x] * (256 - wx) + (x > 0 ? row[x - 1] : 0) * wx + 128) >> 8);
        }
    if (wy > 0)
        for (int y = mask.height() - 1; y >= 0; --y) {
            uchar *row = mask.scanLine(y);
            const uchar *above = y > 0 ? mask.constScanLine(y - 1) : nullptr;
            for (int x = 0; x < width; ++x)
                row[x] = uchar((row[x] * (256 - wy) + (above ? above[x] : 0) * wy + 128) >> 8);
        }
}

// What drawEnlarged does, through QPainter, for any factor and any device.
void drawSmoothlyEnlarged(QPainter &painter, QPoint at, const QImage &image, int factor)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, QSizeF(image.size() * factor)), image);
}

} // namespace

int BlurredShadow::spread() const { return int(std::ceil(3 * sigma)) + 1; }

void drawBlurredShadows(QPainter &painter, const std::vector<BlurredShadow> &shadows, CastingShape &shape)
{
    const QPaintDevice *device = painter.device();
    if (shadows.empty() || shape.area.isEmpty() || !device)
        return;
    int finest = 64, coarsest = 1, widest = 0;
    QRect grown; // every shadow's shape, moved by whole pixels, and as far as its blur reaches
    for (const BlurredShadow &b : shadows) {
        finest = std::min(finest, reductionFor(b.sigma));
        coarsest = std::max(coarsest, reductionFor(b.sigma));
        const int s = b.spread() + 1;
        widest = std::max(widest, s);
        grown |= shape.area.translated(int(std::floor(b.shift.x())), int(std::floor(b.shift.y()))).adjusted(-s, -s, s, s);
    }
    // Shadows moved far apart would make the grid span them all: only what lies within a blur's
    // reach of the device (and a coarse pixel for enlarging) can show.
    const int margin = widest + 2 * coarsest;
    grown &= QRect(0, 0, device->width(), device->height()).adjusted(-margin, -margin, margin, margin);
    if (grown.isEmpty())
        return;
    const QPoint gridOrigin(floorTo(grown.left(), coarsest), floorTo(grown.top(), coarsest));
    const QSize gridSize(floorTo(grown.right() + coarsest, coarsest) - gridOrigin.x(),
                         floorTo(grown.bottom() + coarsest, coarsest) - gridOrigin.y());

    // The shape moved by a shadow's shift, reduced to the finest size over the grid. Its whole
    // pixels are taken in reducing; what is left of the shift (a fraction of a device pixel) is
    // returned, to be made on the reduced mask.
    std::map<std::pair<double, double>, QImage> moved; // by shift; the first one in reused memory
    auto finestMask = [&](QPointF shift, QPointF &left) -> QImage {
        QImage &mask = moved[{shift.x(), shift.y()}];
        left = QPointF();
        const QSize size = gridSize / finest;
        if (mask.isNull() && shape.affordable) {
            if (shape.coverage.isNull())
                shape.coverage = coverageOf(shape.transform, shape.area, shape.draw);
            const QPoint whole(int(std::floor(shift.x())), int(std::floor(shift.y())));
            if (!shape.coverage.isNull())
                mask = reduced(shape.coverage, shape.area.topLeft() + whole - gridOrigin, size, finest,
                               moved.size() == 1 ? textScratch(TextScratch::reduced, size, QImage::Format_Alpha8)
                                                 : QImage(size, QImage::Format_Alpha8));
        } else if (mask.isNull()) { // drawn straight at the reduced size, where it lands
            mask = coverageOf(shape.transform * QTransform::fromTranslate(shift.x(), shift.y()) *
                                  QTransform::fromScale(1.0 / finest, 1.0 / finest),
                              QRect(gridOrigin / finest, size), shape.draw)
                       .copy(); // the next shift is drawn in the same memory
        }
        if (shape.affordable)
            left = shift - QPointF(std::floor(shift.x()), std::floor(shift.y()));
        return mask;
    };

    // A canvas pixel more than the device shows on each side: its edge pixels are then
    // interpolated like the rest instead of extended.
    const QRect region = QRect(gridOrigin, gridSize) & QRect(0, 0, device->width(), device->height()).adjusted(-finest, -finest, finest, finest);
    if (region.isEmpty())
        return;
    QImage *pixels = plainPixels(painter);
    const QImage::Format canvasFormat = pixels && pixels->format() == QImage::Format_RGBA8888_Premultiplied
                                            ? QImage::Format_RGBA8888_Premultiplied
                                            : QImage::Format_ARGB32_Premultiplied;
    const QPoint canvasOrigin(floorTo(region.left(), finest), floorTo(region.top(), finest));
    QImage canvas = textScratch(TextScratch::canvas,
                                QSize((region.right() + finest - canvasOrigin.x()) / finest,
                                      (region.bottom() + finest - canvasOrigin.y()) / finest),
                                canvasFormat);
    if (canvas.isNull())
        return;
    const QPoint at = (gridOrigin - canvasOrigin) / finest; // where every shadow's mask lands on the canvas

    QImage blurred;
    const BlurredShadow *made = nullptr; // shadows of the same blur and shift share one mask
    for (const BlurredShadow &b : shadows) {
        const int factor = reductionFor(b.sigma);
        if (!made || made->sigma != b.sigma || made->shift != b.shift) {
            QPointF left;
            const QImage finer = finestMask(b.shift, left);
            if (finer.isNull())
                return;
            const QSize size = gridSize / factor;
            blurred = factor == finest ? textScratch(TextScratch::blurred, size, QImage::Format_Alpha8)
                                       : QImage(size, QImage::Format_Alpha8);
            if (blurred.isNull())
                return;
            if (factor == finest) {
                for (int y = 0; y < size.height(); ++y)
                    std::memcpy(blurred.scanLine(y), finer.constScanLine(y), size_t(size.width()));
            } else {
                blurred = reduced(finer, QPoint(), size, factor / finest, blurred);
            }
            moveWithinPixel(blurred, left.x() / factor, left.y() / factor);
            // Reducing and enlarging blur a little themselves: a box of the factor's width, a
            // tent as wide onto the canvas when coarser, and a tent of the canvas's own.
            const double f = factor;
            const double extra = f * f / 12 + (factor > finest ? f * f / 6 : 0) + (finest > 1 ? finest * finest / 6.0 : 0);
            blurMask(blurred, std::sqrt(std::max(b.sigma * b.sigma - extra, 0.25)) / f);
            made = &b;
        }
        const int enlarge = factor / finest;
        if (enlarge == 1) {
            drawTinted(canvas, blurred, at, b.color);
            continue;
        }
        QImage glow = textScratch(TextScratch::tinted, blurred.size(), canvasFormat);
        if (glow.isNull())
            return;
        drawTinted(glow, blurred, QPoint(), b.color);
        if (!drawEnlarged(canvas, at, glow, enlarge)) { // more than our enlargement's factors
            QPainter onCanvas(&canvas);
            drawSmoothlyEnlarged(onCanvas, at, glow, enlarge);
        }
    }
    if (!pixels || !drawEnlarged(*pixels, canvasOrigin, canvas, finest)) {
        painter.save();
        painter.resetTransform();
        drawSmoothlyEnlarged(painter, canvasOrigin, canvas, finest);
        painter.restore();
    }
}

} // namespace lumetra
