/*
 * Turns a document and its place on the canvas into a picture to draw, by one of two paths chosen
 * by zoom. Both intersect the zoomed document with the canvas, widen that region by a margin once
 * the same view moves past what is held, and have m_rendering render it. Above a zoom of 1 the
 * pixels are rendered at scale 1 and enlarged into m_crisp; otherwise they are shown at the view's
 * own scale. The returned frame points into the renderer's members, so it must be drawn before the
 * next call.
 */
#include "render/canvas_frame.h"

#include "render/crisp_pixels.h"
#include "render/document_rendering.h"
#include "render/render_error.h"

#include <QRegion>
#include <cmath>
#include <cstring>

namespace lumetra {

CanvasFrameRenderer::CanvasFrameRenderer() : m_rendering(std::make_unique<DocumentRendering>()) {}

// Defaulted here because unique_ptr needs the complete DocumentRendering to delete it, and the
// header only declares it.
CanvasFrameRenderer::~CanvasFrameRenderer() = default;

FrameRoad CanvasFrameRenderer::lastRoad() const { return m_rendering->lastRoad(); }

double CanvasFrameRenderer::renderedZoom() const { return m_shownZoom; }

CanvasFrame CanvasFrameRenderer::crispFrame(const Document &doc, const CanvasViewport &view)
{
    const double z = view.zoom;
    const QRect grid(0, 0, int(std::lround(doc.docSize.width() * z)), int(std::lround(doc.docSize.height() * z)));
    // The canvas in zoomed document pixels: with the corner at (-300, 20) it starts at (300, -20).
    const QRect canvas(-view.corner, view.canvas);
    const QRect visible = grid & canvas;
    // Asked before render() below, so that it compares with the document of the previous frame.
    const bool sameDocument = m_rendering->shows(doc.background, doc.layers, doc.docSize);
    const bool sameView = sameDocument && m_crisp.zoom == z && !m_crisp.pixels.isNull();
    QRect region = visible;
    // Keeping the old region while it covers the view lets the whole enlargement be reused. A
    // first frame takes no margin.
    if (sameView)
        region = m_crisp.region.contains(visible) ? m_crisp.region
                                                  : grid & canvas.adjusted(-kPanMargin, -kPanMargin, kPanMargin, kPanMargin);
    // The document's own pixel grid, as an export sizes it.
    const QRect docGrid(0, 0, int(std::lround(doc.docSize.width())), int(std::lround(doc.docSize.height())));
    const QRect sourceRegion = visible.isEmpty() ? QRect() : crispSourceRect(region, z, docGrid);
    const QImage &source = m_rendering->render(doc.background, doc.layers, doc.docSize, 1, sourceRegion);
    // The view's zoom, although the document itself was rendered at 1.
    m_shownZoom = z;
    if (source.isNull() || visible.isEmpty()) {
        m_crisp = {};
        return {};
    }
    const bool opaque = doc.background && alphaOf(*doc.background) == 255;
    // The same document pixels as last time (shown again, or scrolled with the overlap unchanged):
    // only what the last enlargement did not cover is enlarged.
    const FrameRoad road = m_rendering->lastRoad();
    // Old enlarged pixels may be copied only if the document pixels under them are unchanged,
    // which the road of the render() just made tells.
    const bool keeps = sameView && (road == FrameRoad::reused || road == FrameRoad::panned);
    if (!(keeps && m_crisp.region == region && m_crisp.source == source.cacheKey())) {
        QImage pixels(region.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (pixels.isNull()) {
            m_crisp = {};
            throw RenderError(QStringLiteral("out of memory showing the document (%1 \u00d7 %2 pixels)")
                                  .arg(region.width())
                                  .arg(region.height()));
        }
        QRegion fresh(region);
        if (keeps && pixels.format() == m_crisp.pixels.format()) {
            const QRect overlap = region & m_crisp.region;
            // An empty overlap has its bottom above its top, so nothing is copied and the whole
            // region stays fresh. Both formats take 4 bytes a pixel.
            for (int y = overlap.top(); y <= overlap.bottom(); ++y)
                std::memcpy(pixels.scanLine(y - region.top()) + size_t(overlap.left() - region.left()) * 4,
                            m_crisp.pixels.constScanLine(y - m_crisp.region.top()) +
                                size_t(overlap.left() - m_crisp.region.left()) * 4,
                            size_t(overlap.width()) * 4);
            fresh -= QRegion(overlap);
        }
        for (const QRect &part : fresh)
            enlargeCrisp(pixels, region, part, source, sourceRegion, z, docGrid);
        // Stored only after enlarging: a second owner of the pixels would make scanLine() detach
        // while rows are being written.
        m_crisp = Crisp{pixels, region, z, source.cacheKey()};
    }
    // With a region starting at x = 744 and the visible part at 1000, source starts at 256 and at
    // stays 1000.
    return CanvasFrame{&m_crisp.pixels, visible.translated(-region.topLeft()), visible.topLeft(), 1};
}

CanvasFrame CanvasFrameRenderer::frame(const Document &doc, const CanvasViewport &view)
{
    if (view.zoom > 1)
        return crispFrame(doc, view);
    m_crisp = {};
    const QRect grid(0, 0, int(std::lround(doc.docSize.width() * view.zoom)),
                     int(std::lround(doc.docSize.height() * view.zoom)));
    const QRect canvas(-view.corner, view.canvas); // in the zoomed document's pixel grid
    const QRect visible = grid & canvas;
    const bool sameDocument = m_rendering->shows(doc.background, doc.layers, doc.docSize);
    // A rendering at 0.5 shown at 0.75 gets scale 1.5. m_shownZoom keeps its value, since nothing
    // is rendered.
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
    m_shownZoom = view.zoom;
    if (rendered.isNull() || visible.isEmpty())
        return {};
    // An opaque background leaves no pixel of the document transparent.
    const bool opaque = doc.background && alphaOf(*doc.background) == 255;
    // Without a display copy the rendering itself is drawn.
    const QImage *copy = m_display.of(rendered, opaque);
    return CanvasFrame{copy ? copy : &rendered, visible.translated(-region.topLeft()), visible.topLeft(), 1};
}

} // namespace lumetra
