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

bool PassCoverage::addGlyphShape(const QPainterPath &path, const QTransform &placement, GlyphShapeKey key)
{
    // Shapes drawn larger than this are measured each time, over the visible part only.
    constexpr qint64 kMostKeptPixels = qint64(1) << 20;
    if (m_mask.isNull())
        return true;
    const QTransform full = placement * m_toDevice;
    const double wholeX = std::floor(full.dx()), wholeY = std::floor(full.dy());
    if (!(std::abs(wholeX) < 1e7 && std::abs(wholeY) < 1e7))
        return add(path, placement);
    key.m11 = full.m11();
    key.m12 = full.m12();
    key.m21 = full.m21();
    key.m22 = full.m22();
    key.fx = full.dx() - wholeX;
    key.fy = full.dy() - wholeY;
    const QPoint whole{int(wholeX), int(wholeY)};
    if (const KeptGlyphCoverage *kept = keptGlyphCoverage(key)) {
        addCoverage(m_mask, m_origin, kept->coverage, whole + kept->offset);
        return true;
    }
    const QTransform local(key.m11, key.m12, key.m21, key.m22, key.fx, key.fy);
    const QRectF reach = local.mapRect(path.controlPointRect());
    if (!std::isfinite(reach.left() + reach.top() + reach.width() + reach.height()))
        return true; // nothing drawable
    const QRect box = reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    if (qint64(box.width()) * box.height() > kMostKeptPixels)
        return add(path, placement);
    KeptGlyphCoverage measured{QImage(box.size(), QImage::Format_Alpha8), box.topLeft()};
    if (measured.coverage.isNull())
        return add(path, placement);
    measured.coverage.fill(0);
    if (!addPathCoverage(measured.coverage, box.topLeft(), path, local))
        return add(path, placement);
    addCoverage(m_mask, m_origin, measured.coverage, whole + measured.offset);
    keepGlyphCoverage(key, std::move(measured));
    return true;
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
