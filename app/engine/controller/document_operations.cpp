// Operations on the whole document: size, crop, orientation and frame. Layers are moved and
// scaled, never resampled, so every change stays lossless.

#include "controller/editor_controller.h"
#include "codecs/image_decoder.h"
#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"
#include "render/raster.h"

#include <cmath>
#include <numbers>

namespace lumetra {

namespace {

// A filter's step is named as its menu item; the one reached only through its dialog is gamma.
StepName filterStepName(const filters::FilterEntry &filter)
{
    return filter.french ? steps::named(filter.french, filter.english) : steps::named("Correction gamma", "Gamma correction");
}

} // namespace

void EditorController::resizeDocument(QSizeF size, bool scaleLayers)
{
    // Must come before the resize: it puts down a floating piece and records a copy of the
    // document, while the resize then edits the layer records in place.
    checkpoint(scaleLayers ? steps::imageSize() : steps::canvasSize());
    resizeWithoutNotice(size, scaleLayers);
    notify(documentEdit | Change::selection);
}

void EditorController::resizeWithoutNotice(QSizeF size, bool scaleLayers)
{
    // Both ratios and the shifts below read the old size, so docSize may only change after the
    // loop. Going from 1000 × 500 to 2000 × 500 gives sx 2 and sy 1, so a layer's scale grows by
    // 1.5.
    const double sx = size.width() / doc.docSize.width(), sy = size.height() / doc.docSize.height();
    for (const LayerPtr &layer : doc.layers) {
        if (scaleLayers) {
            layer->x *= sx;
            layer->y *= sy;
            layer->scale *= (sx + sy) / 2; // the mean ratio: layers are never distorted
        } else {
            // Half of the added width goes on each side: from 1000 to 1200, layers move 100 to the
            // right.
            layer->x += (size.width() - doc.docSize.width()) / 2;
            layer->y += (size.height() - doc.docSize.height()) / 2;
        }
    }
    doc.docSize = size;
    doc.selection.reset();
}

void EditorController::cropTo(const QRectF &rect)
{
    const QRectF area = rect.normalized().intersected(doc.rect());
    // An area under 2 points either way, or beside the document, is refused before the checkpoint,
    // so no step is recorded.
    if (area.width() < 2 || area.height() < 2)
        return;
    checkpoint(steps::crop());
    for (const LayerPtr &layer : doc.layers) {
        layer->x -= area.left();
        layer->y -= area.top();
    }
    doc.docSize = QSizeF(std::round(area.width()), std::round(area.height()));
    doc.selection.reset();
    // applyCrop passes cropRect itself by reference, so rect must not be read from here on; area
    // is a separate value.
    cropRect.reset();
    // Set directly, since setTool would emit changed() a second time.
    options.tool = Tool::move;
    notify(documentEdit | Change::selection | Change::tool);
}

void EditorController::applyCrop()
{
    if (cropRect)
        cropTo(*cropRect);
}

void EditorController::autoCrop()
{
    // Until it is settled, a floating piece's move is missing from doc.layers, and the bounds
    // would be measured on the old pixels.
    settleFloating();
    if (const auto bounds = opaqueBounds(flatten(doc.docSize, doc.layers)))
        cropTo(QRectF(*bounds));
}

void EditorController::flipDocument(bool horizontal)
{
    checkpoint(steps::documentFlipped());
    for (const LayerPtr &layer : doc.layers) {
        if (horizontal) {
            // Mirroring reverses the sense of a turn, hence the negated rotation below: in a
            // document 800 wide, a layer at x 200 turned by 30° goes to x 600 and -30°.
            layer->x = doc.docSize.width() - layer->x;
            layer->flipH = !layer->flipH;
        } else {
            layer->y = doc.docSize.height() - layer->y;
            layer->flipV = !layer->flipV;
        }
        layer->rotation = -layer->rotation;
    }
    doc.selection.reset();
    notify(documentEdit | Change::selection);
}

void EditorController::rotateDocument(int quarterTurns)
{
    checkpoint(steps::documentRotated());
    const double w = doc.docSize.width(), h = doc.docSize.height();
    // Brings negative turns into 0 to 3: -1 becomes 3.
    const int t = ((quarterTurns % 4) + 4) % 4;
    for (const LayerPtr &layer : doc.layers) {
        const double x = layer->x, y = layer->y;
        if (t == 1) {
            // In an 800 × 600 document, a centre at (100, 50) goes to (550, 100) in the new 600 ×
            // 800 one.
            layer->x = h - y;
            layer->y = x;
        } else if (t == 2) {
            layer->x = w - x;
            layer->y = h - y;
        } else if (t == 3) {
            layer->x = y;
            layer->y = w - x;
        }
        layer->rotation += quarterTurns * std::numbers::pi / 2;
    }
    if (quarterTurns % 2 != 0)
        doc.docSize = QSizeF(h, w);
    doc.selection.reset();
    notify(documentEdit | Change::selection);
}

double EditorController::largestOuterFrame(QSizeF docSize)
{
    // The frame adds its width on both sides: a longest side 101 short of the limit allows 50.
    return std::floor((kMaxImageSide - std::max(docSize.width(), docSize.height())) / 2);
}

void EditorController::outerFrame(double width, OptColor color)
{
    // Written as a negation so that NaN is refused too.
    if (!(width <= largestOuterFrame(doc.docSize)))
        return;
    const QSizeF size(doc.docSize.width() + 2 * width, doc.docSize.height() + 2 * width);
    const Image frame = blankImage(int(std::lround(size.width())), int(std::lround(size.height())), color);
    checkpoint(steps::frame());
    // Resized before centredLayer, which centres the frame on the document as it is then; at the
    // front of the list it lies beneath the other layers.
    resizeWithoutNotice(size, false);
    doc.layers.insert(doc.layers.begin(), centredLayer(frame, names.frame()));
    notify(documentEdit | Change::selection);
}

QFuture<void> EditorController::runFilter(const QString &key, double value)
{
    // Refused before anything is recorded: an unknown key would take an undo step that changes no pixel.
    if (!filters::findFilter(key))
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(UnknownFilterError(key)));
    const LayerPtr layer = selected();
    if (!layer || !layer->asImage())
        return QtFuture::makeReadyFuture();
    lastFilter = key;
    const auto target = std::static_pointer_cast<ImageLayer>(layer);
    // Copied now, so a filter waiting its turn keeps the selection it was asked for with, though
    // it reads the layer's pixels only when it runs.
    const std::optional<QPainterPath> limit = doc.selection;
    return editPixels(target, filterStepName(*filters::findFilter(key)),
                      [target, key, limit, value] { return applyFilter(*target, key, limit, value); });
}

} // namespace lumetra
