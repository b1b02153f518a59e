// The floating piece: lifting the selected pixels of an image layer, placing them like a layer,
// and putting them down into the layer as one undo step, or back where they were.

#include "controller/editor_controller.h"
#include "render/lifted_pixels.h"

#include <new>

namespace lumetra {

namespace {

RenderError outOfMemory(const char *doing, const ImageLayer &layer)
{
    return RenderError(QStringLiteral("out of memory %1 the %2 \u00d7 %3 layer \u201c%4\u201d")
                           .arg(QLatin1String(doing))
                           .arg(layer.image.width())
                           .arg(layer.image.height())
                           .arg(layer.name));
}

// Where a pixel space point of the layer lies in the document.
QPointF pixelToDoc(const ImageLayer &layer, QPointF pixel) { return layer.docToPixels().inverted().map(pixel); }

} // namespace

bool EditorController::canLift() const
{
    const LayerPtr layer = selected();
    return !m_floating && !busy && doc.selection && layer && layer->asImage() && layer->visible;
}

bool EditorController::liftSelection(bool duplicate)
{
    if (!canLift())
        return false;
    const auto layer = std::static_pointer_cast<ImageLayer>(selected());
    LiftedPixels lifted;
    try {
        lifted = liftPixels(layer->image, layer->docToPixels().map(*doc.selection), !duplicate);
    } catch (const std::bad_alloc &) {
        throw outOfMemory("lifting the selection of", *layer);
    }
    if (lifted.piece.isNull())
        return false; // the selection lies beside the layer
    FloatingPiece f;
    f.layerId = layer->id;
    f.holed = layer->clone();
    f.holed->image = lifted.rest;
    // Placed where its pixels were: the layer's scale, turn and mirroring, centred on its rectangle.
    f.piece = layer->clone();
    f.piece->id = FloatingPiece::kShownId;
    f.piece->image = lifted.piece;
    const QPointF centre = pixelToDoc(*layer, QRectF(lifted.rect).center());
    f.piece->x = centre.x();
    f.piece->y = centre.y();
    f.start = f.piece->base();
    f.startSelection = doc.selection;
    f.copied = duplicate;
    m_floating = std::move(f);
    notify(Change::document | Change::history); // undo can take it back
    return true;
}

void EditorController::placeFloating(const LayerBase &placement)
{
    if (!m_floating)
        return;
    ImageLayer &piece = *m_floating->piece;
    piece.x = placement.x;
    piece.y = placement.y;
    piece.scale = placement.scale;
    piece.rotation = placement.rotation;
    piece.flipH = placement.flipH;
    piece.flipV = placement.flipV;
    if (const auto &lifted = m_floating->startSelection) {
        // The outline goes where the piece takes the pixels it was drawn around.
        const auto atStart = piece.clone();
        atStart->base() = m_floating->start;
        doc.selection = (atStart->docToPixels() * piece.docToPixels().inverted()).map(*lifted);
    }
    notify(Change::document | Change::selection);
}

void EditorController::moveFloating(QPointF offset)
{
    if (!m_floating)
        return;
    LayerBase placement = m_floating->piece->base();
    placement.x += offset.x();
    placement.y += offset.y();
    placeFloating(placement);
}

void EditorController::flipFloating(bool horizontal)
{
    if (!m_floating && !liftSelection(false))
        return;
    LayerBase placement = m_floating->piece->base();
    (horizontal ? placement.flipH : placement.flipV) ^= true;
    placeFloating(placement);
}

bool EditorController::commitFloating()
{
    if (!m_floating)
        return false;
    if (!m_floating->placed()) {
        cancelFloating(); // where it was: nothing to record
        return false;
    }
    const auto target = imageLayerById(m_floating->layerId);
    if (!target) {
        m_floating.reset(); // cannot happen: whatever removes a layer settles the piece first
        return false;
    }
    const FloatingPiece &f = *m_floating;
    // The lifted pixels, from their own pixel space straight into the layer's: sampled once.
    const QTransform toLayer = f.piece->docToPixels().inverted() * target->docToPixels();
    Image placed;
    try {
        placed = placePiece(f.holed->image, f.piece->image, toLayer);
    } catch (const std::bad_alloc &) {
        throw outOfMemory("putting the floating piece down on", *target);
    }
    // The step holds the layer and the selection as they were before the lift.
    Document before = doc.copy();
    before.selection = f.startSelection;
    m_floating.reset();
    m_history.record(std::move(before), steps::selectionMoved());
    modified = true;
    target->image = placed;
    notify(documentEdit | Change::selection);
    return true;
}

void EditorController::cancelFloating()
{
    if (!m_floating)
        return;
    doc.selection = m_floating->startSelection;
    m_floating.reset();
    notify(Change::document | Change::selection | Change::history);
}

bool EditorController::settleFloating()
{
    if (!m_floating)
        return false;
    try {
        return commitFloating();
    } catch (const RenderError &) {
        // Nothing of the document is lost but the move: the layer stays as it was before the lift.
        cancelFloating();
        return false;
    }
}

LayerList EditorController::shownLayers() const
{
    // A piece where it was lifted shows as the layer itself: piece and hole add up to its pixels,
    // so the press that lifts it draws nothing new.
    if (!m_floating || !m_floating->placed())
        return doc.layers;
    LayerList shown;
    shown.reserve(doc.layers.size() + 1);
    for (const LayerPtr &layer : doc.layers) {
        if (layer->id != m_floating->layerId) {
            shown.push_back(layer);
            continue;
        }
        shown.push_back(m_floating->holed);
        shown.push_back(m_floating->piece);
    }
    return shown;
}

Document EditorController::shownDocument() const
{
    Document shown = doc;
    shown.layers = shownLayers();
    return shown;
}

} // namespace lumetra
