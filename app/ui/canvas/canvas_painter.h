#pragma once
// Draws one canvas frame: shadow and checkerboard, the document (the engine's frame of it at the
// view's scale), the gesture's preview, guides, selection outline, handles, crop frame and brush
// outline, in that order. It reads the controller and the view state and keeps only caches.

#include "controller/editor_controller.h"
#include "render/canvas_frame.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/canvas/stroke_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSize>

namespace lumetra {

class CanvasPainter {
public:
    CanvasPainter(const EditorController &c, const CanvasViewState &s) : m_c(c), m_s(s) {}

    // One frame on a canvas of `size` (logical pixels) whose device has devicePixelRatio `dpr`.
    // `shift` is whether Shift is held now (it shapes the preview).
    void paint(QPainter &p, QSize size, double dpr, bool shift);

    // The document's rectangle on the canvas, its corner on a whole device pixel.
    QRectF docRect(double dpr) const;

    // While the wheel turns, frames at a new zoom stretch the last rendering instead of rendering
    // the document again; the sharp frame follows when the wheel rests.
    void setQuickZoom(bool quick) { m_quickZoom = quick; }

private:
    void paintDocument(QPainter &p, QSize size, double dpr);
    void paintPreview(QPainter &p, double dpr, bool shift);
    void paintAnts(QPainter &p, QSize size, double dpr);
    QPointF snappedOrigin(double dpr) const;
    // The document's corner and the canvas's size in device pixels, as the engine's frames take them.
    QPoint deviceCorner(double dpr) const;
    static QSize deviceSize(QSize size, double dpr);

    const EditorController &m_c;
    const CanvasViewState &m_s;
    CanvasFrameRenderer m_document;
    bool m_quickZoom = false;
    StrokePreview m_stroke;

    // The selection's outline on the canvas, kept while the path and the view stay the same.
    static constexpr qsizetype kAntsPictureSegments = 20000;
    struct Ants {
        QPainterPath path;
        double zoom = 0;
        QPointF origin;
        QSize pixels;
        QList<QPolygonF> contours;
        QPainterPath dashes;
        QImage image; // the outline drawn once, for outlines of many segments
    } m_ants;
};

} // namespace lumetra
