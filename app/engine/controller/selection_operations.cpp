// Building the selection, hit testing, and the pixel operations limited to the selection.

#include "controller/editor_controller.h"
#include "render/raster.h"
#include "render/winding_path.h"

#include <QFuture>
#include <cmath>

namespace lumetra {

namespace {
QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Large enough to cover any layer image in document space.
const QRectF kEverywhere(QPointF(-1e6, -1e6), QPointF(1e6, 1e6));
} // namespace

void EditorController::selectAll()
{
    settleFloating();
    doc.selection = rectPath(doc.rect());
    notify(Change::selection);
}

// An unset selection means no limit: fillSelection and eraseSelection then pass no clip and reach
// the whole layer.
void EditorController::deselect()
{
    settleFloating();
    doc.selection.reset();
    notify(Change::selection);
}

void EditorController::invertSelection()
{
    settleFloating();
    // Parts of the old selection outside the document are dropped. With nothing selected the
    // result is the whole document; inverting a full selection leaves an empty path, which is
    // still a set selection.
    doc.selection = doc.selection ? rectPath(doc.rect()).subtracted(*doc.selection) : rectPath(doc.rect());
    notify(Change::selection);
}

void EditorController::growSelection(double amount)
{
    settleFloating();
    if (!doc.selection)
        return;
    const QRectF b = doc.selection->boundingRect();
    // A degenerate selection (a line) has no scale to grow by: leave it as it is.
    if (b.width() <= 0 || b.height() <= 0)
        return;
    // Scales about the centre of the bounds rather than offsetting the outline, so only the
    // bounding box grows by exactly the amount on each side. The calls apply to points in reverse
    // order: centre to origin, scale, then back.
    QTransform t;
    t.translate(b.center().x(), b.center().y());
    // A 100 × 50 selection grown by 10 is scaled by 1.2 and 1.4, giving 120 × 70.
    t.scale((b.width() + 2 * amount) / b.width(), (b.height() + 2 * amount) / b.height());
    t.translate(-b.center().x(), -b.center().y());
    doc.selection = t.map(*doc.selection);
    notify(Change::selection);
}

void EditorController::selectLayerShape()
{
    settleFloating();
    const LayerPtr layer = selected();
    if (!layer)
        return;
    // The corners, not a bounding rectangle, so a rotated layer is selected along its own edges.
    const auto c = layer->corners();
    QPainterPath path;
    path.addPolygon(QPolygonF({c[0], c[1], c[2], c[3], c[0]}));
    path.closeSubpath();
    doc.selection = windingPath(path);
    notify(Change::selection);
}

void EditorController::addSelection(const QPainterPath &path, bool add, bool subtract)
{
    settleFloating();
    // The new shape by its winding, also as an operand: a self-crossing lasso keeps its centre. The
    // stored selection and the booleans' results keep their own rule, which reads them rightly.
    const QPainterPath shape = windingPath(path);
    // When both flags are set, add wins. With no selection yet, both flags are ignored and the
    // shape becomes the selection, even for subtract.
    if (doc.selection && add)
        doc.selection = doc.selection->united(shape);
    else if (doc.selection && subtract)
        doc.selection = doc.selection->subtracted(shape);
    else
        doc.selection = shape;
    notify(Change::selection);
}

void EditorController::moveSelection(QPointF offset)
{
    settleFloating();
    if (!doc.selection)
        return;
    // Moves the outline only; the layer's pixels stay where they are.
    doc.selection = doc.selection->translated(offset);
    notify(Change::selection);
}

// Goes from the last layer, the topmost, downwards and returns the first visible one whose box
// holds the point, edges included. Local coordinates have their origin at the layer's centre,
// hence the half sizes. Transparent pixels count as hits, unlike in hitTestPainted.
LayerPtr EditorController::hitTest(QPointF point) const
{
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) {
        const Layer &layer = **it;
        if (!layer.visible)
            continue;
        const QPointF q = layer.toLocal(point);
        const QSizeF size = layer.geometrySize();
        if (std::abs(q.x()) <= size.width() / 2 && std::abs(q.y()) <= size.height() / 2)
            return *it;
    }
    return nullptr;
}

// Like hitTest, but a click falls through fully transparent pixels and layers of zero opacity to
// what lies below. Layers without pixels of their own are still tested by their box.
LayerPtr EditorController::hitTestPainted(QPointF point) const
{
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) {
        const Layer &layer = **it;
        if (!layer.visible || layer.opacity <= 0)
            continue;
        const ImageLayer *image = layer.asImage();
        if (!image) {
            const QPointF q = layer.toLocal(point);
            const QSizeF size = layer.geometrySize();
            if (std::abs(q.x()) <= size.width() / 2 && std::abs(q.y()) <= size.height() / 2)
                return *it;
            continue;
        }
        const QImage &pixels = image->image.qimage();
        const QPointF p = image->toPixel(point);
        // Floor, not truncation: -0.3 must become -1, which valid rejects, and not count as pixel
        // 0.
        const QPoint at(int(std::floor(p.x())), int(std::floor(p.y())));
        if (pixels.valid(at) && qAlpha(pixels.pixel(at)) > 0)
            return *it;
    }
    return nullptr;
}

// Calling this can change the document: if the selected layer is hidden, is not an image or does
// not exist, a blank layer is added to take the paint.
std::shared_ptr<ImageLayer> EditorController::paintTarget()
{
    const LayerPtr layer = selected();
    if (layer && layer->asImage() && layer->visible)
        return std::static_pointer_cast<ImageLayer>(layer);
    return addBlankLayer();
}

QFuture<void> EditorController::drawOnImageLayer(const std::shared_ptr<ImageLayer> &layer, StepName name,
                                                 std::function<void(QPainter &)> draw,
                                                 std::optional<QPainterPath> clip)
{
    // The callable owns the layer pointer, the drawing function and the clip, so it does not
    // depend on the caller's variables or on later changes to the selection. The drawing happens
    // when it is called; the future it returns is already finished.
    return editPixels(layer, std::move(name), [layer, draw = std::move(draw), clip = std::move(clip)] {
        return QtFuture::makeReadyFuture(drawOnLayer(*layer, draw, clip));
    });
}

QFuture<void> EditorController::fillSelection(Color color)
{
    return drawOnImageLayer(paintTarget(), steps::fillWithColor(), [color](QPainter &p) { p.fillRect(kEverywhere, toQColor(color)); },
                            doc.selection);
}

// On an image layer this clears the selected area, or all the pixels when nothing is selected, and
// hidden layers are not excluded as they are in paintTarget. Otherwise deleteSelected is called,
// but only without a selection; with one, nothing happens.
QFuture<void> EditorController::eraseSelection()
{
    const LayerPtr layer = selected();
    if (layer && layer->asImage()) {
        return drawOnImageLayer(
            std::static_pointer_cast<ImageLayer>(layer), steps::clear(),
            [](QPainter &p) {
                // Clear mode zeroes the covered pixels whatever the source colour; a transparent
                // fill in the default mode would change nothing.
                p.setCompositionMode(QPainter::CompositionMode_Clear);
                p.fillRect(kEverywhere, Qt::transparent);
            },
            doc.selection);
    }
    if (!doc.selection)
        deleteSelected();
    return QtFuture::makeReadyFuture();
}

QFuture<void> EditorController::strokeAndFill(OptColor fill, OptColor stroke, double width)
{
    if (!doc.selection)
        return QtFuture::makeReadyFuture();
    // A copy for the drawing function to keep, since doc.selection may be replaced later.
    const QPainterPath path = *doc.selection;
    return drawOnImageLayer(
        paintTarget(), steps::strokeAndFill(),
        [path, fill, stroke, width](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            // The fill goes first so that the stroke's inner half stays visible on top of it.
            if (fill)
                p.fillPath(path, toQColor(*fill));
            if (stroke) {
                QPen pen(toQColor(*stroke), width);
                pen.setJoinStyle(Qt::RoundJoin);
                // The stroke is centred on the outline: a width of 6 puts 3 outside the selection.
                // That is why no clip is passed below, as it would cut off the outer half.
                p.strokePath(path, pen);
            }
        },
        std::nullopt);
}

} // namespace lumetra
