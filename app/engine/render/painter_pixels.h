#pragma once
// Some drawing is done by our own pixel loops rather than through QPainter; they may write into
// the painter's image only where the painter would add nothing of its own state.

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace lumetra {

// The image the painter draws on, when drawing source-over into its pixels is exactly what the
// painter would do: full opacity, no clip, no pixel ratio. Null otherwise.
inline QImage *plainPixels(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1 || painter.hasClipping() ||
        painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return static_cast<QImage *>(device);
}

} // namespace lumetra
