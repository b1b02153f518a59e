#include "render/text/pass_coverage.h"

#include "render/painter_pixels.h"
#include "render/parallel.h"
#include "render/path_coverage.h"
#include "render/text/text_scratch.h"
#include "render/text/tinted_coverage.h"

#include <QPaintDevice>
#include <cmath>

namespace lumetra {

namespace {

// Where a kept shape lands within its pixel: the key's transform, whole pixels left out.
QTransform withinPixel(const GlyphShapeKey &key) { return QTransform(key.m11, key.m12, key.m21, key.m22, key.fx, key.fy); }

} // namespace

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

void PassCoverage::addGlyphShape(const QPainterPath &path, const QTransform &placement, GlyphShapeKey key)
{
    // Shapes drawn larger than this are measured into the mask directly, over its part only.
    constexpr qint64 kMostKeptPixels = qint64(1) << 20;
    if (m_mask.isNull())
        return;
    Shape shape{path, placement, key, {}, {}, {}};
    const QTransform full = placement * m_toDevice;
    const double wholeX = std::floor(full.dx()), wholeY = std::floor(full.dy());
    if (std::abs(wholeX) < 1e7 && std::abs(wholeY) < 1e7) {
        shape.key.m11 = full.m11();
        shape.key.m12 = full.m12();
        shape.key.m21 = full.m21();
        shape.key.m22 = full.m22();
        shape.key.fx = full.dx() - wholeX;
        shape.key.fy = full.dy() - wholeY;
        shape.whole = QPoint(int(wholeX), int(wholeY));
        if (const KeptGlyphCoverage *kept = keptGlyphCoverage(shape.key)) {
            shape.coverage = *kept;
        } else {
            // Its bounds are worked out here, on this thread: the path's data is shared, and
            // measuring it below only reads it.
            const QRectF reach = withinPixel(shape.key).mapRect(path.controlPointRect());
            if (!std::isfinite(reach.left() + reach.top() + reach.width() + reach.height()))
                return; // nothing drawable
            const QRect box = reach.toAlignedRect().adjusted(-1, -1, 1, 1);
            if (qint64(box.width()) * box.height() <= kMostKeptPixels)
                shape.box = box;
        }
    }
    m_shapes.push_back(std::move(shape));
}

bool PassCoverage::gather()
{
    std::vector<Shape *> unmeasured;
    for (Shape &shape : m_shapes)
        if (!shape.box.isEmpty())
            unmeasured.push_back(&shape);
    // Each on its own mask, so that they can be measured at once.
    parallelFor(int(unmeasured.size()), 1, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            Shape &shape = *unmeasured[size_t(i)];
            QImage coverage(shape.box.size(), QImage::Format_Alpha8);
            if (coverage.isNull())
                continue;
            coverage.fill(0);
            if (addPathCoverage(coverage, shape.box.topLeft(), shape.path, withinPixel(shape.key)))
                shape.coverage = KeptGlyphCoverage{std::move(coverage), shape.box.topLeft()};
        }
    });
    for (Shape &shape : m_shapes) {
        if (shape.coverage.coverage.isNull()) {
            if (!addPathCoverage(m_mask, m_origin, shape.path, shape.placement * m_toDevice))
                return false;
            continue;
        }
        addCoverage(m_mask, m_origin, shape.coverage.coverage, shape.whole + shape.coverage.offset);
        if (!shape.box.isEmpty())
            keepGlyphCoverage(shape.key, std::move(shape.coverage));
    }
    m_shapes.clear();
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
    if (QImage *pixels = solid ? plainPixels(painter) : nullptr; pixels && drawTinted(*pixels, mask, origin, color))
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
