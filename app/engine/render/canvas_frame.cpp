#include "render/canvas_frame.h"

#include "render/document_rendering.h"

#include <cmath>

namespace lumetra {

CanvasFrameRenderer::CanvasFrameRenderer() : m_rendering(std::make_unique<DocumentRendering>()) {}

CanvasFrameRenderer::~CanvasFrameRenderer() = default;

FrameRoad CanvasFrameRenderer::lastRoad() const { return m_rendering->lastRoad(); }

double CanvasFrameRenderer::renderedZoom() const { return m_rendering->zoom(); }

CanvasFrame CanvasFrameRenderer::frame(const Document &doc, const CanvasViewport &view)
{
    const QRect grid(0, 0, int(std::lround(doc.docSize.width() * view.zoom)),
                     int(std::lround(doc.docSize.height() * view.zoom)));
    const QRect canvas(-view.corner, view.canvas); // in the zoomed document's pixel grid
    const QRect visible = grid & canvas;
    const bool sameDocument = m_rendering->shows(doc.background, doc.layers, doc.docSize);
    if (view.quickZoom && m_rendering->zoom() != view.zoom && sameDocument) {
        // The last rendering, stretched to the new zoom around the document's corner.
        const QRect region = m_rendering->region();
        return CanvasFrame{&m_rendering->frame(), QRect(QPoint(0, 0), region.size()), region.topLeft(),
                           view.zoom / m_rendering->zoom()};
    }
    QRect region = visible;
    if (sameDocument && m_rendering->zoom() == view.zoom) {
        if (m_rendering->region().contains(visible))
            region = m_rendering->region(); // a pan within the margin rendered last time
        else
            region = grid & canvas.adjusted(-kPanMargin, -kPanMargin, kPanMargin, kPanMargin);
    }
    const QImage &rendered = m_rendering->render(doc.background, doc.layers, doc.docSize, view.zoom, region);
    if (rendered.isNull() || visible.isEmpty())
        return {};
    // An opaque background leaves no pixel of the document transparent.
    const bool opaque = doc.background && alphaOf(*doc.background) == 255;
    const QImage *copy = m_display.of(rendered, opaque);
    return CanvasFrame{copy ? copy : &rendered, visible.translated(-region.topLeft()), visible.topLeft(), 1};
}

} // namespace lumetra
