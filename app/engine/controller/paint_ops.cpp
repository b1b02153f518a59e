// Finished gestures turned into pixels. Each committed stroke, shape or fill is one undo step,
// produced inside editPixels on the paint target.

#include "controller/paint_ops.h"

#include "render/flood_fill.h"
#include "render/gaussian_blur.h"
#include "render/raster.h"
#include "render/draw_over_area.h"
#include "render/mask_combine.h"
#include "render/render_error.h"

#include <QFuture>
#include <cmath>

namespace lumetra {

namespace {

QFuture<Image> ready(Image image) { return QtFuture::makeReadyFuture(std::move(image)); }

// A stroke made at once; running out of memory is told in words, naming the picture's size.
QFuture<Image> madeNow(const ImageLayer &target, const std::function<Image()> &make)
{
    try {
        return ready(make());
    } catch (const std::bad_alloc &) {
        throw RenderError(QStringLiteral("out of memory drawing the stroke on the %1 \u00d7 %2 layer \u201c%3\u201d")
                              .arg(target.image.width())
                              .arg(target.image.height())
                              .arg(target.name));
    }
}

// The image with a blurred copy of itself drawn over it inside area (pixel space). Each run of
// tiles is blurred from the untouched image with a margin wide enough for the kernel, so runs agree
// along their seams; the image's own edges stay transparent beyond, as for any blur.
Image blurInside(const Image &image, const QPainterPath &area, const std::optional<QPainterPath> &clip, double sigma)
{
    const int margin = int(std::ceil(3 * sigma)) + 2;
    const QRect whole(QPoint(0, 0), image.size());
    return drawOverArea(image, area, [&](const QRect &run) {
        const QRect region = run.adjusted(-margin, -margin, margin, margin).intersected(whole);
        QImage patch = image.qimage().copy(region);
        if (patch.isNull())
            throw std::bad_alloc();
        gaussianBlur(patch, sigma);
        return Overlay{patch, region.topLeft()};
    }, clip);
}

// The image drawn over itself at offset inside area: the pixel at p − offset covers p.
Image cloneInside(const Image &image, const QPainterPath &area, const std::optional<QPainterPath> &clip, QPoint offset)
{
    return drawOverArea(image, area, [&](const QRect &) { return Overlay{image.qimage(), offset}; }, clip);
}

} // namespace

namespace paintops {

StepName stepOf(Tool tool)
{
    switch (tool) {
    case Tool::airbrush: return steps::airbrushStroke();
    case Tool::eraser: return steps::eraserStroke();
    case Tool::blur: return steps::blurStroke();
    case Tool::clone: return steps::cloneStroke();
    case Tool::line: return steps::line();
    case Tool::rect: return steps::rectangle();
    case Tool::ellipse: return steps::ellipse();
    case Tool::gradient: return steps::gradient();
    case Tool::bucket: return steps::bucketFill();
    default: return steps::brushStroke();
    }
}

QFuture<void> commitStroke(EditorController &c, Tool tool, const std::vector<QPointF> &points,
                           const std::vector<double> &pressures)
{
    if (points.empty())
        return QtFuture::makeReadyFuture();
    if (tool == Tool::clone && !c.cloneSource)
        return QtFuture::makeReadyFuture();
    c.lastStrokeEnd = points.back();
    const auto target = c.paintTarget();
    const std::optional<QPainterPath> selection = c.doc.selection;

    if (tool == Tool::blur || tool == Tool::clone) {
        const QTransform toPixels = target->docToPixels();
        const QPainterPath area = toPixels.map(brushArea(points, c.options.brushSize));
        // The selection cuts the brush's coverage pixel by pixel: outline booleans on hundreds of
        // overlapping circles would cost far more than the retouch.
        const std::optional<QPainterPath> clip = selection ? std::optional(toPixels.map(*selection)) : std::nullopt;
        if (tool == Tool::blur) {
            const double sigma = std::max(c.options.brushSize / 6, 2.0) / target->scale;
            return c.editPixels(target, stepOf(tool), [target, area, clip, sigma] {
                return madeNow(*target, [&] { return blurInside(target->image, area, clip, sigma); });
            });
        }
        // Whole pixels: the stamp copies pixels, it does not resample them.
        const QPoint offset = (target->toPixel(points.front()) - target->toPixel(*c.cloneSource)).toPoint();
        return c.editPixels(target, stepOf(tool), [target, area, clip, offset] {
            return madeNow(*target, [&] { return cloneInside(target->image, area, clip, offset); });
        });
    }

    const StrokePaint paint = strokePaint(c.options, tool);
    const QPainterPath path = pointsPath(points);
    const std::vector<PenDisc> discs = penDiscs(c.options, tool, points, pressures);
    return c.editPixels(target, stepOf(tool), [target, paint, path, selection, discs] {
        return madeNow(*target, [&] { return paintStroke(*target, paint, path, selection, discs); });
    });
}

QFuture<void> commitShape(EditorController &c, Tool tool, QPointF start, QPointF end)
{
    const auto target = c.paintTarget();
    const std::optional<QPainterPath> selection = c.doc.selection;
    // editPixels runs the producer at once, so the options read are those of this moment.
    return c.editPixels(target, stepOf(tool), [&c, target, selection, tool, start, end] {
        return ready(drawOnLayer(
            *target, [&](QPainter &p) { drawShape(p, c.options, tool, start, end); }, selection));
    });
}

QFuture<void> commitBucket(EditorController &c, QPointF point)
{
    const auto target = c.paintTarget();
    const std::optional<QPainterPath> selection = c.doc.selection;
    const Color color = withAlpha(c.options.primary, alphaOf(c.options.primary) / 255.0 * c.options.opacity);
    const double tolerance = c.options.tolerance;
    return c.editPixels(target, stepOf(Tool::bucket), [target, point, color, selection, tolerance] {
        return ready(bucketFill(*target, target->toPixel(point), color, selection, tolerance));
    });
}

QFuture<void> commitWand(EditorController &c, QPointF point, bool add, bool subtract)
{
    const LayerPtr layer = c.selected();
    const ImageLayer *image = layer ? layer->asImage() : nullptr;
    if (!image)
        return QtFuture::makeReadyFuture();
    c.busy = true;
    c.notify(Change::busy);
    try {
        // Combined with the selection on the pixel grid, not by outline booleans (far too slow on
        // large noisy regions); the result replaces the selection.
        const QPainterPath region =
            wandSelection(*image, image->toPixel(point), c.options.tolerance, c.doc.selection, add, subtract);
        c.busy = false;
        c.addSelection(region, false, false); // notifies the selection
        c.notify(Change::busy);
    } catch (...) {
        c.busy = false;
        c.notify(Change::busy);
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    return QtFuture::makeReadyFuture();
}

void pipette(EditorController &c, QPointF point, bool background)
{
    const std::optional<Color> color = pickColor(c.doc.docSize, c.doc.background, c.doc.layers, point);
    if (!color)
        return;
    (background ? c.options.secondary : c.options.primary) = *color;
    c.notify();
}

} // namespace paintops

} // namespace lumetra
