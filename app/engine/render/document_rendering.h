#pragma once
// The document rendered at the canvas's scale, kept between frames for CanvasFrameRenderer (the
// only user: it keeps pieces of the renderer that are internal to render/). Frames that do not
// change the document (hover, overlays, previews) reuse it as it is; a pan renders only the newly
// exposed strips; a change of one layer (a drag, a slider) keeps the composite of the layers below
// it and the renderings of the layers above it (their drop shadows as masks blurred once; a
// multiply or screen layer over an opaque background as per-channel terms), and renders only that
// layer again; while only its adjustments change (a slider), its image is drawn at the view's
// scale once and each frame only blurs, colours and composites those pixels. Nothing here changes
// a pixel: every shortcut composes the same buffers in the same order as a full render.
//
// Regions are in the zoomed document's pixel grid: pixel (i, j) covers the document from
// (i, j) / zoom to (i + 1, j + 1) / zoom.

#include "models/color.h"
#include "models/layers.h"
#include "render/frame_road.h"
#include "render/opaque_blend.h"
#include "render/renderer_internal.h"

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <vector>

namespace lumetra {

class DocumentRendering {
public:
    // The document at `zoom` over `region`, in Image::kFormat; null for an empty region. Throws
    // RenderError like paintDocument, having forgotten everything.
    const QImage &render(OptColor background, const LayerList &layers, QSizeF docSize, double zoom, QRect region);
    // Forgets everything (the next frame renders in full).
    void clear();

    // The last frame, its zoom and region, and whether it shows this document as it is now.
    const QImage &frame() const { return m_frame; }
    double zoom() const { return m_zoom; }
    QRect region() const { return m_region; }
    bool shows(OptColor background, const LayerList &layers, QSizeF docSize) const
    {
        return !m_frame.isNull() && sameContent(background, layers, docSize);
    }

    // How the last frame was obtained, for tests and benchmarks.
    using Road = FrameRoad;
    Road lastRoad() const { return m_road; }

private:
    // The rendering of one layer above the changing one: its drop shadow as drawn under it, and the
    // layer alone on a transparent field at opacity 1, cut to its painted pixels.
    struct Above {
        DrawnShadow shadow;
        QImage pixels;
        QPoint at;
        OpaqueBlend onOpaque; // its terms, when it is multiply or screen over an opaque background
    };
    Above renderAbove(const Layer &layer, bool opaqueBelow);

    const QImage &renderFrame(OptColor background, const LayerList &layers, QSizeF docSize, double zoom, QRect region);
    QImage renderRegion(OptColor background, const LayerList &layers, QRect region) const;
    void paintInto(QImage &target, QPoint regionTopLeft, OptColor background, const LayerList &layers) const;
    void renderPanned(OptColor background, const LayerList &layers, QRect region);
    // Everything below `changed` composed once, each layer above it rendered alone, then the frame
    // made of them with `changed` drawn between (isNew: it was not in the last frame).
    void renderOneLayer(OptColor background, const LayerList &layers, size_t changed, bool isNew);
    // The one layer whose identifier the last frame did not have, when there is exactly one.
    std::optional<size_t> soleNewLayer(const LayerList &layers) const;
    // The changing layer onto m_frame, from its drawn pixels while only its adjustments change.
    void paintChanged(const LayerPtr &layer, const Layer &before);
    void place(QPainter &p, QPoint regionTopLeft) const;
    // The single layer that differs from the last frame, when the stack is otherwise the same.
    std::optional<size_t> soleChange(OptColor background, const LayerList &layers, QSizeF docSize) const;
    bool sameContent(OptColor background, const LayerList &layers, QSizeF docSize) const;

    QImage m_frame;
    QRect m_region;
    double m_zoom = 0;
    QSizeF m_docSize;
    OptColor m_background;
    LayerList m_layers; // copies as of the last frame
    Road m_road = Road::none;

    // The split around the layer that is changing frame after frame.
    std::optional<size_t> m_focus;
    QImage m_below;
    std::vector<Above> m_above;

    // While only the changing image layer's adjustments change (a slider): its image drawn at the
    // view's scale once, so that each frame filters view pixels instead of resampling the image.
    LayerPtr m_drawnOf; // the layer as it was drawn
    DrawnImage m_drawn;
    double m_drawnReach = 0; // the largest blur m_drawn holds enough pixels for
};

} // namespace lumetra
