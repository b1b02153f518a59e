#include "render/text/text_shadows.h"

#include "render/gaussian_blur.h"
#include "render/text/pass_coverage.h"
#include "render/text/text_scratch.h"
#include "render/text/tinted_coverage.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <optional>

namespace lumetra {

namespace {

// Below this sigma (in pixels) a blur changes nothing visible: the shape is drawn sharp.
constexpr double kNoBlurSigma = 0.2;

double deviceScale(const QTransform &transform) { return std::sqrt(std::abs(transform.determinant())); }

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

// Above this many pixels the shape's coverage is drawn directly at the reduced size (a text
// seen through a strong zoom), never at full size.
constexpr qint64 kMaxFullCoverage = 4ll << 20;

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

// The coverage with a margin of pad pixels on every side, each reduced pixel the mean of a
// factor × factor block.
QImage reduced(const QImage &coverage, int pad, int factor)
{
    const int width = (coverage.width() + 2 * pad + factor - 1) / factor;
    const int height = (coverage.height() + 2 * pad + factor - 1) / factor;
    QImage small = textScratch(TextScratch::reduced, QSize(width, height), QImage::Format_Alpha8);
    if (small.isNull())
        return {};
    std::vector<int> sums(static_cast<size_t>(width), 0);
    const int divisor = factor * factor;
    const int shift = std::countr_zero(unsigned(factor)); // factors are powers of two
    for (int sy = 0; sy < height; ++sy) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const int y = sy * factor + k - pad;
            if (y < 0 || y >= coverage.height())
                continue;
            const uchar *row = coverage.constScanLine(y);
            const int w = coverage.width();
            int x = 0;
            for (; x < w && ((x + pad) & (factor - 1)); ++x) // up to the first whole block
                sums[size_t((x + pad) >> shift)] += row[x];
            for (; x + factor <= w; x += factor) {
                int block = 0;
                for (int j = 0; j < factor; ++j)
                    block += row[x + j];
                sums[size_t((x + pad) >> shift)] += block;
            }
            for (; x < w; ++x)
                sums[size_t((x + pad) >> shift)] += row[x];
        }
        uchar *out = small.scanLine(sy);
        for (int sx = 0; sx < width; ++sx)
            out[sx] = uchar((sums[size_t(sx)] + divisor / 2) / divisor);
    }
    return small;
}

} // namespace

double shadowSigma(double blurRadius) { return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0; }

double shadowReach(double blurRadius) { return 3 * shadowSigma(blurRadius); }

std::optional<ShapeCoverage> drawTextShadows(QPainter &painter, const std::vector<TextShadowSpec> &shadows,
                                             const QRectF &shapeBounds,
                                             const std::function<void(QPainter &, const QBrush &)> &drawShape)
{
    const QTransform transform = painter.worldTransform();
    const double scale = deviceScale(transform);
    const QPaintDevice *device = painter.device();
    if (!device)
        return std::nullopt;
    const QRect deviceRect(0, 0, device->width(), device->height());
    const QRect shapeRect = transform.mapRect(shapeBounds).toAlignedRect().adjusted(-1, -1, 1, 1);

    struct Blurred {
        Color color;
        QPointF shift; // device pixels
        double sigma;  // device pixels
        int spread() const { return int(std::ceil(3 * sigma)) + 1; }
    };
    auto blurredOf = [&](const TextShadowSpec &shadow) -> std::optional<Blurred> {
        if (alphaOf(shadow.color) == 0 || !std::isfinite(shadow.dx) || !std::isfinite(shadow.dy) ||
            !std::isfinite(shadow.blur))
            return std::nullopt;
        const double sigma = std::min(shadowSigma(shadow.blur) * scale, 1e4);
        if (sigma < kNoBlurSigma)
            return std::nullopt;
        const QPointF shift = transform.map(QPointF(shadow.dx, shadow.dy)) - transform.map(QPointF(0, 0));
        return Blurred{shadow.color, QPointF(std::clamp(shift.x(), -1e6, 1e6), std::clamp(shift.y(), -1e6, 1e6)), sigma};
    };

    // The part of the shape whose blurred shadows can reach the device: one coverage serves all.
    QRect needed;
    for (const TextShadowSpec &shadow : shadows)
        if (const auto b = blurredOf(shadow)) {
            const int s = b->spread();
            needed |= deviceRect.translated(-b->shift.toPoint()).adjusted(-s, -s, s, s);
        }
    const QRect area = shapeRect & needed;
    const bool fullCoverage = qint64(area.width()) * area.height() <= kMaxFullCoverage;
    QImage coverage; // made on first need, at full size when that is affordable

    // Consecutive blurred shadows are made together on one reduced canvas, enlarged once.
    std::vector<Blurred> run;
    auto flush = [&] {
        if (run.empty() || area.isEmpty()) {
            run.clear();
            return;
        }
        int factor = 64;
        int spread = 0;
        for (const Blurred &b : run) {
            factor = std::min(factor, reductionFor(b.sigma));
            spread = std::max(spread, b.spread());
        }
        QImage mask;
        QPoint maskOrigin = area.topLeft() - QPoint(spread, spread);
        if (fullCoverage) {
            if (coverage.isNull())
                coverage = coverageOf(transform, area, drawShape);
            if (!coverage.isNull())
                mask = reduced(coverage, spread, factor);
        } else {
            const QRect grown = area.adjusted(-spread, -spread, spread, spread);
            const QRect small(QPoint(int(std::floor(double(grown.left()) / factor)), int(std::floor(double(grown.top()) / factor))),
                              QPoint(int(std::ceil(double(grown.right() + 1) / factor)) - 1,
                                     int(std::ceil(double(grown.bottom() + 1) / factor)) - 1));
            mask = coverageOf(transform * QTransform::fromScale(1.0 / factor, 1.0 / factor), small, drawShape);
            maskOrigin = small.topLeft() * factor;
        }
        QRectF reach;
        for (const Blurred &b : run)
            reach |= QRectF(QPointF(maskOrigin) + b.shift, QSizeF(mask.size() * factor));
        const QRect region = reach.toAlignedRect() & deviceRect;
        if (mask.isNull() || region.isEmpty()) {
            run.clear();
            return;
        }
        QImage canvas = textScratch(TextScratch::canvas,
                                    QSize((region.width() + factor - 1) / factor, (region.height() + factor - 1) / factor),
                                    QImage::Format_ARGB32_Premultiplied);
        if (canvas.isNull()) {
            run.clear();
            return;
        }
        QImage blurred = textScratch(TextScratch::blurred, mask.size(), QImage::Format_Alpha8);
        double blurredSigma = -1; // glows of the same radius share one blur
        for (const Blurred &b : run) {
            if (blurred.isNull())
                break;
            if (b.sigma != blurredSigma) {
                for (int y = 0; y < mask.height(); ++y)
                    std::memcpy(blurred.scanLine(y), mask.constScanLine(y), size_t(mask.width()));
                // Reducing and enlarging blur a little themselves (a box and a tent of the factor's width).
                const double extra = factor > 1 ? factor * factor / 4.0 : 0;
                blurMask(blurred, std::sqrt(std::max(b.sigma * b.sigma - extra, 0.25)) / factor);
                blurredSigma = b.sigma;
            }
            const QPointF at = (QPointF(maskOrigin - region.topLeft()) + b.shift) / factor;
            const QPoint whole = at.toPoint();
            if (at == QPointF(whole)) {
                drawTinted(canvas, blurred, whole, b.color);
            } else { // between pixels: resampled as drawing it there does
                QPainter small(&canvas);
                small.setRenderHint(QPainter::SmoothPixmapTransform);
                small.drawImage(at, tinted(blurred, b.color));
            }
        }
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(region.topLeft(), QSizeF(canvas.size() * factor)), canvas);
        painter.restore();
        run.clear();
    };

    for (const TextShadowSpec &shadow : shadows) {
        if (const auto b = blurredOf(shadow)) {
            run.push_back(*b);
            continue;
        }
        flush();
        if (alphaOf(shadow.color) == 0 || !std::isfinite(shadow.dx) || !std::isfinite(shadow.dy))
            continue;
        painter.save();
        painter.setWorldTransform(QTransform::fromTranslate(shadow.dx, shadow.dy) * transform);
        drawShape(painter, QBrush(toQColor(shadow.color)));
        painter.restore();
    }
    flush();
    if (coverage.isNull() || !area.contains(shapeRect & deviceRect))
        return std::nullopt;
    return ShapeCoverage{coverage, area};
}

void drawCoverage(QPainter &painter, const ShapeCoverage &coverage, Color color)
{
    paintCoverage(painter, coverage.mask, coverage.area.topLeft(), QBrush(toQColor(color)), QTransform());
}

} // namespace lumetra
