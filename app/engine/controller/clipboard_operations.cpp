// The internal clipboard: copy renders the region into an image kept by the controller.

#include "controller/editor_controller.h"
#include "codecs/image_decoder.h"
#include "settings/localized.h"
#include "render/raster.h"
#include "render/renderer.h"

#include <cmath>

namespace lumetra {

// The region is the selection's bounds, else the whole document when merged, else the layer's
// bounds, cut to the document. When it returns false, the earlier clip is still in place.
bool EditorController::copy(bool merged)
{
    settleFloating();
    const LayerPtr layer = selected();
    if (!merged && !layer)
        return false;
    const LayerList sources = merged ? doc.layers : LayerList{layer};
    QRectF region = doc.selection ? doc.selection->boundingRect() : merged ? doc.rect() : layer->docBounds();
    region = region.intersected(doc.rect());
    if (region.width() < 1 || region.height() < 1)
        return false;

    // Only the region is rendered, straight into the clip's pixels.
    const QString what = QStringLiteral("the copied region");
    // Rounded up so that a partly covered last column or row still fits: 10.2 wide gives 11
    // pixels.
    QImage pixels = newRenderTarget(qint64(std::ceil(region.width())), qint64(std::ceil(region.height())), what);
    {
        // The block ends this painter before another one opens on the same pixels.
        QPainter p(&pixels);
        p.translate(-region.left(), -region.top());
        // A single layer is painted without the background, so its empty parts stay transparent.
        paintDocument(p, merged ? doc.background : std::nullopt, sources, doc.docSize);
    }
    if (doc.selection) {
        // Keep what lies inside the selection, with its anti-aliased edge.
        QImage inside = newRenderTarget(pixels.width(), pixels.height(), what);
        QPainter m(&inside);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(-region.left(), -region.top());
        m.fillPath(*doc.selection, Qt::white);
        m.end();
        QPainter p(&pixels);
        // DestinationIn scales the pixels by the mask's alpha: an edge value of 128 keeps about
        // half the opacity, and 0 clears.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, inside);
    }
    clip = Clip{Image(pixels), region.center()};
    if (systemClipboard)
        systemClipboard->put(clip->image);
    notify(Change::clipboard);
    return true;
}

QFuture<void> EditorController::cut()
{
    // Nothing is erased unless the copy succeeded; the caller then gets a finished future.
    if (!copy())
        return QtFuture::makeReadyFuture();
    return eraseSelection();
}

bool EditorController::canPaste() const
{
    return clip || (systemClipboard && systemClipboard->hasForeignImage());
}

PasteRefusedError pictureTooLargeToPaste(QSize size)
{
    return PasteRefusedError(
        localized(QStringLiteral("Image trop grande pour être collée (%1 × %2 ; au plus %3 × %3)."),
                  QStringLiteral("The picture is too large to paste (%1 × %2; at most %3 × %3)."))
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxImageSide));
}

void EditorController::paste()
{
    // A foreign picture on the system clipboard takes precedence over the internal clip. Its size
    // is checked before the checkpoint, so a refused paste records no undo step.
    const Image foreign = systemClipboard && systemClipboard->hasForeignImage() ? systemClipboard->foreignImage() : Image();
    if (foreign.width() > kMaxImageSide || foreign.height() > kMaxImageSide)
        throw pictureTooLargeToPaste(foreign.size());
    if (foreign.isNull() && !clip)
        return;
    // Taken before the layer is inserted and the selection dropped, so that undo covers both.
    checkpoint(steps::paste());
    if (!foreign.isNull())
        insertImageLayer(foreign, names.pasted(), std::nullopt, true);
    else
        insertImageLayer(clip->image, names.pasted(), clip->center, false);
    doc.selection.reset();
    options.tool = Tool::move;
    notify(documentEdit | Change::selectedLayer | Change::selection | Change::tool);
}

} // namespace lumetra
