#include "render/text_shadows.h"

#include "models/image.h"
#include "render/gaussian_blur.h"

#include <QImage>
#include <QPaintDevice>
#include <cmath>

namespace lumetra {

namespace {

// Below this sigma (in pixels) a blur changes nothing visible.
constexpr double kNoBlurSigma = 0.2;

double deviceScale(const QTransform &transform)
{
    return std::sqrt(std::abs(transform.determinant()));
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
    const QRect deviceRect(0, 0, device->width(), device->height());
    for (const TextShadowSpec &shadow : shadows) {
        if (alphaOf(shadow.color) == 0 || !std::isfinite(shadow.dx) || !std::isfinite(shadow.dy))
            continue;
        const QBrush brush(toQColor(shadow.color));
        const QTransform moved = QTransform::fromTranslate(shadow.dx, shadow.dy) * transform;
        const double sigma = std::isfinite(shadow.blur) ? shadowSigma(shadow.blur) * scale : 0;
        if (sigma < kNoBlurSigma) {
            painter.save();
            painter.setWorldTransform(moved);
            drawShape(painter, brush);
            painter.restore();
            continue;
        }
        // The shape is drawn into a scratch buffer with room for the blur to spread, blurred
        // there, and laid onto the painter's pixels.
        const int spread = int(std::ceil(3 * sigma)) + 1;
        const QRect area = moved.mapRect(shapeBounds).toAlignedRect().adjusted(-spread, -spread, spread, spread)
                               .intersected(deviceRect.adjusted(-spread, -spread, spread, spread));
        if (area.isEmpty())
            continue;
        QImage scratch = Image::newPixels(area.width(), area.height());
        if (scratch.isNull())
            continue;
        {
            QPainter shape(&scratch);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.setWorldTransform(moved * QTransform::fromTranslate(-area.left(), -area.top()));
            drawShape(shape, brush);
        }
        gaussianBlur(scratch, sigma);
        painter.save();
        painter.resetTransform();
        painter.drawImage(area.topLeft(), scratch);
        painter.restore();
    }
}

} // namespace lumetra
