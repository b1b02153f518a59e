#include "render/text/pass_coverage.h"

#include "render/path_coverage.h"
#include "render/text/text_scratch.h"
#include "render/text/tinted_coverage.h"

#include <QPaintDevice>
#include <cmath>

namespace lumetra {

std::optional<PassCoverage> PassCoverage::over(QPainter &painter, const QRectF &bounds)
{
    // A device with a pixel ratio (a high-density preview) scales what is drawn behind the
    // painter's transform: its own rasteriser handles that.
    const QPaintDevice *device = painter.device();
    if (!device || device->devicePixelRatio() != 1 || !painter.testRenderHint(QPainter::Antialiasing) ||
        painter.viewTransformEnabled())
        return std::nullopt;
    PassCoverage coverage;
    coverage.m_toDevice = painter.worldTransform();
    if (!coverage.m_toDevice.isAffine())
        return std::nullopt;
    const QRectF reach = coverage.m_toDevice.mapRect(bounds);
    if (!std::isfinite(reach.left() + reach.top() + reach.width() + reach.height()))
        return std::nullopt;
    const QRect area = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(0, 0, device->width(), device->height());
    coverage.m_origin = area.topLeft();
    if (area.isEmpty())
        return coverage; // nothing to show: an empty mask draws nothing
    coverage.m_mask = textScratch(TextScratch::passCoverage, area.size(), QImage::Format_Alpha8);
    if (coverage.m_mask.isNull())
        return std::nullopt;
    return coverage;
}

bool PassCoverage::add(const QPainterPath &path, const QTransform &placement)
{
    return m_mask.isNull() || addPathCoverage(m_mask, m_origin, path, placement * m_toDevice);
}

void paintCoverage(QPainter &painter, const QImage &mask, QPoint origin, const QBrush &brush,
                   const QTransform &brushToDevice)
{
    if (mask.isNull() || !painter.device())
        return;
    const bool solid = brush.style() == Qt::SolidPattern;
    const Color color = brush.color().rgba();
    // Straight into the picture's pixels when nothing of the painter's state applies to them.
    if (solid && !painter.hasClipping() && painter.opacity() == 1 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        painter.device()->devType() == QInternal::Image &&
        drawTinted(*static_cast<QImage *>(painter.device()), mask, origin, color))
        return;

    QImage paint;
    if (solid) {
        paint = tinted(mask, color);
    } else {
        // Any other brush: painted over the mask's pixels, then kept as far as the mask covers.
        paint = textScratch(TextScratch::passPaint, mask.size(), QImage::Format_ARGB32_Premultiplied);
        if (paint.isNull())
            return;
        {
            QPainter fill(&paint);
            fill.setWorldTransform(brushToDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
            fill.fillRect(brushToDevice.inverted().mapRect(QRectF(origin, mask.size())), brush);
            fill.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            fill.resetTransform();
            fill.drawImage(0, 0, mask);
        }
    }
    if (paint.isNull())
        return;
    painter.save();
    painter.resetTransform();
    painter.drawImage(origin, paint);
    painter.restore();
}

} // namespace lumetra
