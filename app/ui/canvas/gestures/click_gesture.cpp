#include "ui/canvas/gestures/click_gesture.h"

#include "controller/paint_ops.h"
#include "settings/localized.h"

namespace lumetra {

void ClickGesture::press(GestureContext &g, const PointerEvent &e) const
{
    // Failures of the wand and the bucket leave the document as it was; the page tells why.
    switch (g.c.options.tool) {
    case Tool::wand:
        g.settle(paintops::commitWand(g.c, e.doc, e.shift, e.alt));
        break;
    case Tool::pipette:
        paintops::pipette(g.c, e.doc);
        break;
    case Tool::bucket:
        g.settle(paintops::commitBucket(g.c, e.doc));
        break;
    case Tool::text:
        g.c.addText(localized(QStringLiteral("Votre texte"), QStringLiteral("Your text")), e.doc);
        g.c.setTool(Tool::move);
        break;
    case Tool::zoom:
        g.s.zoomBy(e.alt ? 1 / kZoomIn : kZoomIn, e.screen);
        break;
    default:
        break;
    }
}

} // namespace lumetra
