#include "render/text_shadows.h"

#include "render/gaussian_blur.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// Below this sigma (in pixels) a blur changes nothing visible: the shape is drawn sharp.
constexpr double kNoBlurSigma = 0.2;

double deviceScale(const QTransform &transform) { return std::sqrt(std::abs(transform.determinant())); }

// Wide blurs are made on a mask reduced by this factor and drawn enlarged: the result differs
// from a full-size blur by far less than the blur itself, at a fraction of the cost.
int reductionFor(double sigma) { return sigma >= 8 ? 4 : sigma >= 3 ? 2 : 1; }

// The casting shape's coverage in device pixels (Format_Alpha8), over area.
QImage coverageOf(const QTransform &transform, const QRect &area,
                  const std::function<void(QPainter &, const QBrush &)> &drawShape)
{
    QImage shape(area.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setWorldTransform(transform * QTransform::fromTranslate(-area.left(), -area.top()));
        drawShape(painter, QBrush(Qt::white));
    }
    return shape.convertToFormat(QImage::Format_Alpha8);
}

// The coverage with a margin of pad pixels on every side, each reduced pixel the mean of a
// factor × factor block.
QImage reduced(const QImage &coverage, int pad, int factor)
{
    const int width = (coverage.width() + 2 * pad + factor - 1) / factor;
    const int height = (coverage.height() + 2 * pad + factor - 1) / factor;
    QImage small(width, height, QImage::Format_Alpha8);
    small.fill(0);
    std::vector<int> sums(static_cast<size_t>(width), 0);
    const int divisor = factor * factor;
    for (int sy = 0; sy < height; ++sy) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const int y = sy * factor + k - pad;
            if (y < 0 || y >= coverage.height())
                continue;
            const uchar *row = coverage.constScanLine(y);
            for (int x = 0; x < coverage.width(); ++x)
                sums[size_t((x + pad) / factor)] += row[x];
        }
        uchar *out = small.scanLine(sy);
        for (int sx = 0; sx < width; ++sx)
            out[sx] = uchar((sums[size_t(sx)] + divisor / 2) / divisor);
    }
    return small;
}

// Coverage tinted with a colour, as premultiplied pixels.
QImage tinted(const QImage &coverage, Color color)
{
    QImage image(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    const int a = alphaOf(color), r = redOf(color), g = greenOf(color), b = blueOf(color);
    quint32 table[256];
    for (int c = 0; c < 256; ++c) {
        const int alpha = (a * c + 127) / 255;
        table[c] = (quint32(alpha) << 24) | (quint32((r * alpha + 127) / 255) << 16) |
                   (quint32((g * alpha + 127) / 255) << 8) | quint32((b * alpha + 127) / 255);
    }
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *in = coverage.constScanLine(y);
        auto *out = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x)
            out[x] = table[in[x]];
    }
    return image;
}

} // namespace

double shadowSigma(double blurRadius) { return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0; }

double shadowReach(double blurRadius) { return 3 * shadowSigma(blurRadius); }

void drawTextShadows(QPainter &painter, const std::vector<TextShadowSpec> &shadows, const QRectF &shapeBounds,
                     const std::function<void(QPainter &, const QBrush &)> &drawShape)
{
    const QTransform transform = painter.worldTransform();
    const double scale = deviceScale(transform);
    const QPaintDevice *device = painter.device();
    if (!device)
        return;
    const QRect deviceRect(0, 0, device->width(), device->height());
    // The shape's coverage is made once, on first need, and serves every blurred shadow.
    QImage coverage;
    QRect area;
    for (const TextShadowSpec &shadow : shadows) {
        if (alphaOf(shadow.color) == 0 || !std::isfinite(shadow.dx) || !std::isfinite(shadow.dy))
            continue;
        const double sigma = std::isfinite(shadow.blur) ? shadowSigma(shadow.blur) * scale : 0;
        if (sigma < kNoBlurSigma) {
            painter.save();
            painter.setWorldTransform(QTransform::fromTranslate(shadow.dx, shadow.dy) * transform);
            drawShape(painter, QBrush(toQColor(shadow.color)));
            painter.restore();
            continue;
        }
        // Blurred shadows move by whole device pixels; the blur hides the rounding.
        const QPointF shift = transform.map(QPointF(shadow.dx, shadow.dy)) - transform.map(QPointF(0, 0));
        const QPoint offset(int(std::lround(std::clamp(shift.x(), -1e6, 1e6))),
                            int(std::lround(std::clamp(shift.y(), -1e6, 1e6))));
        const int pad = int(std::ceil(3 * sigma)) + 1;
        if (coverage.isNull()) {
            area = transform.mapRect(shapeBounds).toAlignedRect().adjusted(-1, -1, 1, 1);
            // Shape beyond the device still casts into it; far beyond it does not matter.
            const int reach = pad + std::max(std::abs(offset.x()), std::abs(offset.y()));
            area &= deviceRect.adjusted(-reach, -reach, reach, reach);
            if (area.isEmpty())
                return;
            coverage = coverageOf(transform, area, drawShape);
            if (coverage.isNull())
                return;
        }
        const int factor = reductionFor(sigma);
        QImage mask = reduced(coverage, pad, factor);
        // Reducing and enlarging blur a little themselves (a box and a tent of the factor's width).
        const double extra = factor > 1 ? factor * factor / 4.0 : 0;
        blurMask(mask, std::sqrt(std::max(sigma * sigma - extra, 0.25)) / factor);
        const QImage shade = tinted(mask, shadow.color);
        const QPoint origin = area.topLeft() + offset - QPoint(pad, pad);
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(origin, QSizeF(shade.width() * factor, shade.height() * factor)), shade);
        painter.restore();
    }
}

} // namespace lumetra
