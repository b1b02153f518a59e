// Adding, copying, removing, ordering, placing and merging layers.

#include "controller/editor_controller.h"
#include "render/color_matrix.h"
#include "render/device_rect.h"
#include "render/gaussian_blur.h"
#include "render/raster.h"
#include "render/render_error.h"
#include "render/working_copy.h"

#include <algorithm>
#include <new>

namespace lumetra {

namespace {

// The pixels with the adjustment applied as the renderer applies it to the layer drawn upright at
// 1:1 over its own image: blurred with transparent edges, then colour-adjusted. One new image: the
// blur reads the layer's pixels where they lie and writes it, the colours are adjusted in place.
Image adjustedPixels(const Image &pixels, const Adjust &adjust)
{
    QImage out;
    try {
        // The blur is capped at kDeviceLimit. Both branches give an image of its own, so the
        // colour pass below can write to it without touching the layer's pixels.
        out = adjust.blur > 0 ? blurredCopy(pixels.qimage(), std::min(adjust.blur, kDeviceLimit))
                              : workingCopy(pixels.qimage());
    } catch (const std::bad_alloc &) {
        // Running out of memory becomes a RenderError whose message names the picture's size.
        throw RenderError(QStringLiteral("out of memory applying the adjustment to a %1 \u00d7 %2 picture")
                              .arg(pixels.width())
                              .arg(pixels.height()));
    }
    // A null result gives back the pixels unadjusted.
    if (out.isNull())
        return pixels;
    if (!adjust.neutral())
        applyColorMatrix(out, matrixFor(adjust));
    return Image(out);
}

} // namespace

// Only makes the copy, under a fresh id so that lookups by id tell it from its source. Recording
// the step, inserting it and selecting it are left to the caller.
LayerPtr EditorController::copyLayer(const Layer &layer, const QString &name)
{
    LayerPtr copy = layer.copy();
    copy->id = takeId();
    copy->name = name;
    return copy;
}

// Scale 1 and a default Adjust suit pictures already rendered at document size: in an 800 × 600
// document the layer sits at (400, 300) and its pixels fall one to one on the canvas.
std::shared_ptr<ImageLayer> EditorController::centredLayer(const Image &image, const QString &name)
{
    const QPointF centre = doc.center();
    return std::make_shared<ImageLayer>(takeId(), image, name, Adjust{}, 1, centre.x(), centre.y());
}

void EditorController::addImage(const Image &image, const QString &name, std::optional<QPointF> at, bool fit)
{
    checkpoint(steps::imageAdded());
    insertImageLayer(image, name, at, fit);
    notify(documentEdit | Change::selectedLayer);
}

// Neither records a step nor notifies, so a caller has to checkpoint before it and notify after
// it, as addImage does.
void EditorController::insertImageLayer(const Image &image, const QString &name, std::optional<QPointF> at, bool fit)
{
    // Fitting only ever shrinks, because of the 1.0 in the list. A 4000 × 3000 image in a 1000 ×
    // 1500 document gets min(0.25, 0.5, 1) = 0.25, while a 500 × 300 one stays at 1.
    const double scale = fit ? std::min({doc.docSize.width() / image.width(), doc.docSize.height() / image.height(), 1.0}) : 1.0;
    const QPointF position = at.value_or(doc.center());
    auto layer = std::make_shared<ImageLayer>(takeId(), image, name, Adjust{}, scale, position.x(), position.y());
    doc.layers.push_back(layer);
    doc.selectedId = layer->id;
}

std::shared_ptr<TextLayer> EditorController::addText(const QString &text, std::optional<QPointF> at)
{
    checkpoint(steps::textAdded());
    const QPointF position = at.value_or(doc.center());
    auto layer = std::make_shared<TextLayer>(takeId(), names.text(),
                                             text, position.x(), position.y());
    // An eighth of the document's shorter side, kept between 24 and 400: 1920 × 1080 gives 135,
    // 100 × 100 gives 24 rather than 12.5.
    layer->fontSize = std::clamp(std::min(doc.docSize.width(), doc.docSize.height()) / 8, 24.0, 400.0);
    layer->color = options.primary;
    doc.layers.push_back(layer);
    doc.selectedId = layer->id;
    notify(documentEdit | Change::selectedLayer);
    return layer;
}

std::shared_ptr<ImageLayer> EditorController::addBlankLayer()
{
    // Made before the checkpoint, so if this throws no step has been recorded.
    const Image image = blankImage(int(std::lround(doc.docSize.width())), int(std::lround(doc.docSize.height())), std::nullopt);
    checkpoint(steps::newLayer());
    const QString name = names.layer(int(doc.layers.size()) + 1);
    auto layer = centredLayer(image, name);
    const int index = selectedIndex();
    // Goes just above the selected layer, or on top when none is selected: with index 1 the new
    // layer takes position 2.
    doc.layers.insert(index < 0 ? doc.layers.end() : doc.layers.begin() + index + 1, layer);
    doc.selectedId = layer->id;
    notify(documentEdit | Change::selectedLayer);
    return layer;
}

void EditorController::duplicateSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    checkpoint(steps::layerDuplicated());
    const Layer &source = *doc.layers[size_t(index)];
    LayerPtr copy = copyLayer(source, names.copyOf(source.name));
    // Shifted so that the copy does not lie exactly over its source.
    copy->x += 30;
    copy->y += 30;
    doc.layers.insert(doc.layers.begin() + index + 1, copy);
    doc.selectedId = copy->id;
    notify(documentEdit | Change::selectedLayer);
}

void EditorController::deleteSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    checkpoint(steps::layerDeleted());
    doc.layers.erase(doc.layers.begin() + index);
    // The selection passes to the topmost layer left, not to a neighbour of the deleted one. The
    // empty case comes first because back() needs at least one layer.
    doc.selectedId = doc.layers.empty() ? std::nullopt : std::optional<int>(doc.layers.back()->id);
    notify(documentEdit | Change::selectedLayer);
}

void EditorController::toggleVisibility(int id)
{
    const LayerPtr layer = doc.layerById(id);
    if (!layer)
        return;
    // The name is chosen from the state before the flip: a layer still visible here is about to be
    // hidden.
    checkpoint(layer->visible ? steps::layerHidden() : steps::layerShown());
    layer->visible = !layer->visible;
    notify(documentEdit);
}

// Records no undo step. A floating piece is settled before the selection moves to another layer.
void EditorController::select(std::optional<int> id)
{
    settleFloating();
    doc.selectedId = id;
    notify(Change::selectedLayer);
}

void EditorController::selectNextLayer(int step)
{
    settleFloating();
    if (doc.layers.empty())
        return;
    // No selection counts as the bottom layer, so a step of 1 then selects position 1. The result
    // stops at either end instead of wrapping round.
    const int index = std::max(selectedIndex(), 0);
    doc.selectedId = doc.layers[size_t(std::clamp(index + step, 0, int(doc.layers.size()) - 1))]->id;
    notify(Change::selectedLayer);
}

void EditorController::reorder(int from, int to)
{
    if (from < 0 || from >= int(doc.layers.size()))
        return;
    checkpoint(steps::layerOrder());
    LayerPtr layer = doc.layers[size_t(from)];
    doc.layers.erase(doc.layers.begin() + from);
    // The target is a position in the list after the removal: moving A from 0 to 2 in A B C D
    // gives B C A D. The selection is held by id, so it follows the layer.
    doc.layers.insert(doc.layers.begin() + std::clamp(to, 0, int(doc.layers.size())), layer);
    notify(documentEdit);
}

void EditorController::moveSelected(int step)
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const int target = std::clamp(index + step, 0, int(doc.layers.size()) - 1);
    // At either end the clamped target equals the index, and no step is recorded for a move that
    // changes nothing.
    if (target != index)
        reorder(index, target);
}

void EditorController::selectedToFront()
{
    if (const int index = selectedIndex(); index >= 0)
        reorder(index, int(doc.layers.size()) - 1);
}

void EditorController::selectedToBack()
{
    if (const int index = selectedIndex(); index >= 0)
        reorder(index, 0);
}

void EditorController::centerSelected()
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    // The layer is changed in place, so the step has to be recorded while it still has its old
    // position.
    checkpoint(steps::layerCentered());
    layer->x = doc.center().x();
    layer->y = doc.center().y();
    notify(documentEdit);
}

void EditorController::fitSelected()
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    checkpoint(steps::layerFitted());
    const QSizeF content = layer->geometrySize();
    layer->rotation = 0;
    // Unlike the fit on insertion this may enlarge: 200 × 100 content in a 1000 × 1000 document
    // gets scale 5. The rotation is reset so that the content's sides line up with the document's.
    layer->scale = std::min(doc.docSize.width() / content.width(), doc.docSize.height() / content.height());
    layer->x = doc.center().x();
    layer->y = doc.center().y();
    notify(documentEdit);
}

void EditorController::transformSelected(bool flipH, bool flipV, double rotate)
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    // A call that both turns and flips is recorded as a rotation. The angle adds to the current
    // one, and each flip toggles its flag.
    checkpoint(rotate != 0 ? steps::layerRotated() : steps::layerFlipped());
    layer->rotation += rotate;
    if (flipH)
        layer->flipH = !layer->flipH;
    if (flipV)
        layer->flipV = !layer->flipV;
    notify(documentEdit);
}

// The rendering operations below render first and only then record the step and change the
// document: a rendering failure leaves everything as it was.

void EditorController::mergeDown()
{
    // Settled before the index is read and the layers are rendered, since until then the
    // document's layer does not have the piece put down.
    settleFloating();
    const int index = selectedIndex();
    // Covers both no selection (-1) and the bottom layer (0), which has nothing to merge into.
    if (index <= 0)
        return;
    const LayerPtr below = doc.layers[size_t(index - 1)];
    const Image merged = flatten(doc.docSize, {below, doc.layers[size_t(index)]});
    checkpoint(steps::mergeDown());
    auto layer = centredLayer(merged, below->name);
    // The end of the range is exclusive: with index 2, positions 1 and 2 go and the merged layer
    // takes position 1.
    doc.layers.erase(doc.layers.begin() + index - 1, doc.layers.begin() + index + 1);
    doc.layers.insert(doc.layers.begin() + index - 1, layer);
    doc.selectedId = layer->id;
    notify(documentEdit | Change::selectedLayer);
}

void EditorController::flattenAll()
{
    settleFloating();
    if (doc.layers.empty())
        return;
    const Image flat = flatten(doc.docSize, doc.layers);
    checkpoint(steps::flatten());
    auto layer = centredLayer(flat, names.background());
    doc.layers = {layer};
    doc.selectedId = layer->id;
    notify(documentEdit | Change::selectedLayer);
}

void EditorController::rasterizeSelected()
{
    settleFloating();
    const int index = selectedIndex();
    if (index < 0)
        return;
    const LayerPtr source = doc.layers[size_t(index)];
    const Image pixels = flatten(doc.docSize, {source});
    checkpoint(steps::rasterize());
    auto layer = centredLayer(pixels, source->name);
    // Takes the source's place in the order but has a new id, so the selection has to be pointed
    // at it.
    doc.layers[size_t(index)] = layer;
    doc.selectedId = layer->id;
    notify(documentEdit | Change::selectedLayer);
}

// Unlike rasterizing, this keeps the layer itself, with its id, placement and scale; its image
// stays at its own resolution.
void EditorController::bakeAdjust()
{
    settleFloating();
    const LayerPtr layer = selected();
    ImageLayer *image = layer ? layer->asImage() : nullptr;
    if (!image || image->adjust.isDefault())
        return;
    const Image baked = adjustedPixels(image->image, image->adjust);
    checkpoint(steps::adjustmentsApplied());
    image->image = baked;
    // Reset together with the new pixels, or the adjustment would be applied a second time when
    // the layer is drawn.
    image->adjust = Adjust{};
    notify(documentEdit);
}

} // namespace lumetra
