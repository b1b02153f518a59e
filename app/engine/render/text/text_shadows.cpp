#include "render/text/text_shadows.h"

#include "render/text/blurred_shadows.h"
#include "render/text/pass_coverage.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <optional>

namespace lumetra {

namespace {

// Below this sigma (in pixels) a blur changes nothing visible: the shape is drawn sharp.
constexpr double kNoBlurSigma = 0.2;

double deviceScale(const QTransform &transform) { return std::sqrt(std::abs(transform.determinant())); }

// Above this many pixels the shape's coverage is drawn directly at the reduced size (a text
// seen through a strong zoom), never at full size.
constexpr qint64 kMaxFullCoverage = 4ll << 20;

// Device pixels beyond which nothing of a shape is ever drawn, in every direction.
constexpr double kMaxDeviceReach = 1e8;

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
    // Bounded before it is made whole: a huge scale would take it past the range of int.
    const QRectF reachable(-kMaxDeviceReach, -kMaxDeviceReach, 2 * kMaxDeviceReach, 2 * kMaxDeviceReach);
    const QRect shapeRect = (transform.mapRect(shapeBounds) & reachable).toAlignedRect().adjusted(-1, -1, 1, 1);

    auto blurredOf = [&](const TextShadowSpec &shadow) -> std::optional<BlurredShadow> {
        if (alphaOf(shadow.color) == 0 || !std::isfinite(shadow.dx) || !std::isfinite(shadow.dy) ||
            !std::isfinite(shadow.blur))
            return std::nullopt;
        const double sigma = std::min(shadowSigma(shadow.blur) * scale, 1e4);
        if (sigma < kNoBlurSigma)
            return std::nullopt;
        const QPointF shift = transform.map(QPointF(shadow.dx, shadow.dy)) - transform.map(QPointF(0, 0));
        return BlurredShadow{shadow.color, QPointF(std::clamp(shift.x(), -1e6, 1e6), std::clamp(shift.y(), -1e6, 1e6)), sigma};
    };

    // The part of the shape whose blurred shadows can reach the device: one coverage serves all.
    QRect needed;
    for (const TextShadowSpec &shadow : shadows)
        if (const auto b = blurredOf(shadow)) {
            const int s = b->spread();
            needed |= deviceRect.translated(-b->shift.toPoint()).adjusted(-s, -s, s, s);
        }
    const QRect area = shapeRect & needed;
    CastingShape casting{transform, drawShape, area, qint64(area.width()) * area.height() <= kMaxFullCoverage, {}};

    // Consecutive blurred shadows are drawn together.
    std::vector<BlurredShadow> run;
    auto flush = [&] {
        drawBlurredShadows(painter, run, casting);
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
    if (casting.coverage.isNull() || !area.contains(shapeRect & deviceRect))
        return std::nullopt;
    return ShapeCoverage{casting.coverage, area};
}

void drawCoverage(QPainter &painter, const ShapeCoverage &coverage, Color color)
{
    paintCoverage(painter, coverage.mask, coverage.area.topLeft(), QBrush(toQColor(color)), QTransform());
}

} // namespace lumetra
