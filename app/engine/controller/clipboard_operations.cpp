// The internal clipboard: copy renders the region into an image kept by the controller.

#include "controller/editor_controller.h"
#include "render/raster.h"
#include "render/renderer.h"
#include "services/settings.h"

#include <cmath>

namespace lumetra {

bool EditorController::copy(bool merged)
{
    const LayerPtr layer = selected();
    if (!merged && !layer)
        return false;
    const LayerList sources = merged ? layers : LayerList{layer};
    QRectF region = selection ? selection->boundingRect() : merged ? docRect() : layer->docBounds();
    region = region.intersected(docRect());
    if (region.width() < 1 || region.height() < 1)
        return false;

    // Only the region is rendered, straight into the clip's pixels.
    QImage pixels = Image::newPixels(int(std::ceil(region.width())), int(std::ceil(region.height())));
    {
        QPainter p(&pixels);
        p.translate(-region.left(), -region.top());
        paintDocument(p, merged ? background : std::nullopt, sources, docSize);
    }
    if (selection) {
        // Keep what lies inside the selection, with its anti-aliased edge.
        QImage inside = Image::newPixels(pixels.width(), pixels.height());
        QPainter m(&inside);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(-region.left(), -region.top());
        m.fillPath(*selection, Qt::white);
        m.end();
        QPainter p(&pixels);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, inside);
    }
    clip = Clip{Image(pixels), region.center()};
    emit changed();
    return true;
}

QFuture<void> EditorController::cut()
{
    if (!copy())
        return QtFuture::makeReadyFuture();
    return eraseSelection();
}

void EditorController::paste()
{
    if (!clip)
        return;
    {
        const QSignalBlocker oneNotification(this);
        addImage(clip->image, lumetra::localized(QStringLiteral("Collage"), QStringLiteral("Pasted")), clip->center, false);
    }
    selection.reset();
    tool = Tool::move;
    emit changed();
}

} // namespace lumetra
