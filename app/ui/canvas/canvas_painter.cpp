/*
 * Paints a canvas frame from the bottom up, reading the controller and view state afresh each
 * time. The document rectangle, its picture, the gesture preview and the pixel grid start from one
 * origin rounded to device pixels, so they stay aligned. Painting uses logical pixels, while the
 * document renderer and the pixel grid are given device pixels. The selection outline is cached
 * between frames and rebuilt when the selection, zoom, origin or canvas size changes.
 */
#include "ui/canvas/canvas_painter.h"

#include "ui/canvas/canvas_colors.h"
#include "ui/canvas/gestures/gesture.h"
#include "ui/canvas/gestures/preview_pen.h"
#include "ui/canvas/overlays.h"
#include "ui/canvas/pixel_grid.h"
#include "ui/canvas/tool_gestures.h"
#include "ui/editor/tool_info.h"
#include "settings/settings.h"

#include <QLineF>
#include <cmath>

namespace lumetra {

using namespace canvasColors;

QPointF CanvasPainter::snappedOrigin(double dpr) const
{
    // Rounds in device pixels, then returns to logical ones: at dpr 1.5 an x of 10.3 becomes
    // 15.45, rounds to 15 and comes back as 10.
    return QPointF(std::round(m_s.origin.x() * dpr), std::round(m_s.origin.y() * dpr)) / dpr;
}

QRectF CanvasPainter::docRect(double dpr) const
{
    // Edges round like the rendered document's, so the checkerboard lies exactly under it.
    const QPointF o = snappedOrigin(dpr);
    const double zd = m_s.zoom * dpr;
    return QRectF(o, QSizeF(std::round(m_c.doc.docSize.width() * zd), std::round(m_c.doc.docSize.height() * zd)) / dpr);
}

QPoint CanvasPainter::deviceCorner(double dpr) const
{
    // The product may miss a whole number by a floating-point error; rounding restores it where
    // truncation could lose a pixel.
    const QPointF corner = snappedOrigin(dpr) * dpr;
    return QPoint(int(std::lround(corner.x())), int(std::lround(corner.y())));
}

QSize CanvasPainter::deviceSize(QSize size, double dpr)
{
    // Rounds up so that a partly covered last column or row is rendered too: 101 logical pixels at
    // dpr 1.25 are 126.25, hence 127.
    return QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
}

void CanvasPainter::paintDocument(QPainter &p, QSize size, double dpr)
{
    const CanvasViewport view{deviceSize(size, dpr), deviceCorner(dpr), m_s.zoom * dpr, m_quickZoom};
    const CanvasFrame frame = m_document.frame(m_c.shownDocument(), view);
    if (!frame.picture)
        return;
    // The picture keeps its ratio of 1 (setting another on a shared image would copy it): it is
    // placed by the transform, device pixels onto device pixels unless stretched.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, frame.scale != 1);
    p.translate(QPointF(view.corner) / dpr);
    // Divided by dpr, one painter unit is one device pixel at scale 1; any other scale stretches
    // the picture, which is when smoothing is on.
    p.scale(frame.scale / dpr, frame.scale / dpr);
    p.drawImage(QPointF(frame.at), *frame.picture, QRectF(frame.source));
    p.restore();
}

void CanvasPainter::paintPreview(QPainter &p, double dpr, bool shift)
{
    p.save();
    p.translate(snappedOrigin(dpr));
    // From here on coordinates are document pixels, so a length meant for the screen must be
    // divided by the zoom.
    p.scale(m_s.zoom, m_s.zoom);
    p.setRenderHint(QPainter::Antialiasing);
    gestureFor(m_c.options.tool).paintPreview(p, m_c, m_s, shift, m_stroke);
    if (!m_s.polygon.empty()) {
        QPainterPath open;
        open.moveTo(m_s.polygon.front());
        for (size_t i = 1; i < m_s.polygon.size(); ++i)
            open.lineTo(m_s.polygon[i]);
        // The path stays open and its last segment follows the pointer, showing where the next
        // vertex would go.
        if (m_s.hoverDoc)
            open.lineTo(*m_s.hoverDoc);
        strokePreview(p, open);
        p.setPen(previewPen(toQColor(kPreviewEdge), 1.5));
        p.setBrush(toQColor(kPreview));
        // Keeps the dots 3 canvas pixels in radius: at zoom 4 this is 0.75 document pixels.
        const double r = 3 / m_s.zoom;
        for (const QPointF &vertex : m_s.polygon)
            p.drawEllipse(vertex, r, r);
    }
    p.restore();
}

void CanvasPainter::paintAnts(QPainter &p, QSize size, double dpr)
{
    // Needs a selection to be set; paint() checks before calling.
    const QPainterPath &selection = *m_c.doc.selection;
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    // The path compares by identity first: an unchanged selection costs nothing here.
    if (!(m_ants.path == selection) || m_ants.zoom != m_s.zoom || m_ants.origin != m_s.origin ||
        m_ants.pixels != pixels) {
        m_ants.path = selection;
        m_ants.zoom = m_s.zoom;
        m_ants.origin = m_s.origin;
        m_ants.pixels = pixels;
        m_ants.contours = overlays::canvasContours(selection, m_s);
        m_ants.dashes = overlays::dashes(m_ants.contours);
        qsizetype points = 0;
        for (const QPolygonF &contour : m_ants.contours)
            points += contour.size();
        // An outline of many segments (a wand region) is drawn once, then shown as a picture.
        m_ants.image = QImage();
        if (points > kAntsPictureSegments) {
            m_ants.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // Set before the painter opens, so that contours in logical pixels fill the
            // device-sized image.
            m_ants.image.setDevicePixelRatio(dpr);
            // A new QImage holds uninitialised pixels, which would otherwise show around the
            // outline.
            m_ants.image.fill(Qt::transparent);
            QPainter picture(&m_ants.image);
            overlays::ants(picture, m_ants.contours, m_ants.dashes);
        }
    }
    if (m_ants.image.isNull())
        overlays::ants(p, m_ants.contours, m_ants.dashes);
    else
        p.drawImage(QPointF(0, 0), m_ants.image);
}

void CanvasPainter::paint(QPainter &p, QSize size, double dpr, bool shift)
{
    const QRectF doc = docRect(dpr);
    overlays::dropShadow(p, doc);
    if (!m_c.doc.background || alphaOf(*m_c.doc.background) != 255)
        overlays::checker(p, doc, QSizeF(size)); // an opaque background covers it entirely
    paintDocument(p, size, dpr);
    paintPreview(p, dpr, shift);
    if (Settings::instance().showsPixelGrid() && m_s.zoom >= kPixelGridZoom)
        paintPixelGrid(p, dpr, deviceCorner(dpr), m_s.zoom * dpr,
                       QSize(int(std::lround(m_c.doc.docSize.width())), int(std::lround(m_c.doc.docSize.height()))),
                       deviceSize(size, dpr));
    overlays::guides(p, doc, m_s.snapX, m_s.snapY);
    // The outline goes over the document and guides but under the gesture's overlay, which must
    // stay visible on top.
    if (m_c.doc.selection)
        paintAnts(p, size, dpr);
    gestureFor(m_c.options.tool).paintOverlay(p, m_c, m_s, doc);
    if (m_s.hoverDoc && toolInfo(m_c.options.tool).showsBrushOutline())
        overlays::brushOutline(p, m_s.toScreen(*m_s.hoverDoc), m_c.options.brushSize * m_s.zoom / 2);
}

} // namespace lumetra
