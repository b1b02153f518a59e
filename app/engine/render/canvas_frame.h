#pragma once
// The canvas's picture of the document. The canvas asks for a frame with the document and where it
// shows it (its size in device pixels, the document's corner on it, the zoom) and draws the
// picture it gets back; it does no pixel work of its own. Between frames the renderer keeps the
// document rendered at the view's scale (DocumentRendering): reused as it is on hover, scrolled on
// pan, only the changing layer drawn again during a drag or a slider, stretched while the wheel
// turns, and kept in the screen's pixel order for frames that show it again (DisplayCopy).
//
// Above a zoom of 1 the canvas shows the document's own pixels as squares: the document is kept
// rendered at its own scale, exactly as an export renders it, and each frame enlarges it by nearest
// neighbour (crisp_pixels). At a zoom of 1 and below the document is rendered at the view's scale,
// smoothly reduced.

#include "models/document.h"
#include "render/display_copy.h"
#include "render/frame_road.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace lumetra {

// Where the canvas shows the document, in the canvas's device pixels.
struct CanvasViewport {
    QSize canvas;    // the canvas's size
    QPoint corner;   // where the document's top-left corner lies on it
    double zoom = 1; // device pixels per document unit; above 1, document pixels show as squares
    // While the wheel turns: stretch the last rendering to the new zoom instead of rendering the
    // document again (the sharp frame follows when the wheel rests). An enlarged view is cheaper
    // to show sharp than stretched, and always is.
    bool quickZoom = false;
};

// What to draw: `source` of `picture`, whose pixel grid starts at the document's corner with each
// of its pixels `scale` canvas device pixels wide, so that source's top-left lies at
// corner + at × scale.
struct CanvasFrame {
    const QImage *picture = nullptr; // null when nothing of the document shows; valid until the next frame
    QRect source;
    QPoint at;
    double scale = 1; // other than 1 while the wheel turns: sample the picture smoothly
};

class DocumentRendering;

class CanvasFrameRenderer {
public:
    CanvasFrameRenderer();
    ~CanvasFrameRenderer();

    // The frame of `doc` as it is now. What changed since the last frame (nothing, the view, one
    // layer, more) is found by comparing the document with the copy kept of it, so a layer changed
    // in place is seen as surely as a new stack. Throws RenderError like paintDocument; the next
    // frame then renders in full.
    CanvasFrame frame(const Document &doc, const CanvasViewport &view);

    // How the last frame was rendered and at which zoom it shows the document sharp, for tests
    // and benchmarks.
    FrameRoad lastRoad() const;
    double renderedZoom() const;

private:
    // An enlarged view: the document at its own pixels, enlarged into m_crisp.
    CanvasFrame crispFrame(const Document &doc, const CanvasViewport &view);

    // Device pixels rendered beyond the canvas on each side once a pan starts, so that the
    // following pan frames only copy.
    static constexpr int kPanMargin = 256;

    std::unique_ptr<DocumentRendering> m_rendering; // holds the renderer's internal pieces
    DisplayCopy m_display;
    double m_shownZoom = 0;

    // The enlarged document of the last enlarged frame, in the screen's pixel order.
    struct Crisp {
        QImage pixels;
        QRect region;       // in the zoomed grid
        double zoom = 0;
        qint64 source = 0;  // cacheKey of the document pixels it was enlarged from
    } m_crisp;
};

} // namespace lumetra
