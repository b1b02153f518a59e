#include "ui/canvas/canvas_painter.h"

#include "ui/canvas/canvas_colors.h"
#include "ui/canvas/gestures/gesture.h"
#include "ui/canvas/gestures/preview_pen.h"
#include "ui/canvas/overlays.h"
#include "ui/canvas/tool_gestures.h"
#include "ui/editor/tool_info.h"

#include <QLineF>
#include <cmath>

namespace lumetra {

using namespace canvasColors;

QPointF CanvasPainter::snappedOrigin(double dpr) const
{
    return QPointF(std::round(m_s.origin.x() * dpr), std::round(m_s.origin.y() * dpr)) / dpr;
}

QRectF CanvasPainter::docRect(double dpr) const
{
    // Edges round like the rendered document's, so the checkerboard lies exactly under it.
    const QPointF o = snappedOrigin(dpr);
    const double zd = m_s.zoom * dpr;
    return QRectF(o, QSizeF(std::round(m_c.doc.docSize.width() * zd), std::round(m_c.doc.docSize.height() * zd)) / dpr);
}

void CanvasPainter::paintDocument(QPainter &p, QSize size, double dpr)
{
    const QPointF device = snappedOrigin(dpr) * dpr;
    const QPoint originPx(int(std::lround(device.x())), int(std::lround(device.y())));
    const double zd = m_s.zoom * dpr;
    const QRect grid(0, 0, int(std::lround(m_c.doc.docSize.width() * zd)), int(std::lround(m_c.doc.docSize.height() * zd)));
    const QRect view(-originPx, QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))));
    const QRect visible = grid & view;
    const bool sameDocument = m_document.shows(m_c.doc.background, m_c.doc.layers, m_c.doc.docSize);
    if (m_quickZoom && m_document.zoom() != zd && sameDocument) {
        // The last rendering, stretched to the new zoom around the document's corner.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(snappedOrigin(dpr));
        p.scale(m_s.zoom / m_document.zoom(), m_s.zoom / m_document.zoom());
        p.drawImage(m_document.region().topLeft(), m_document.frame());
        p.restore();
        return;
    }
    QRect region = visible;
    if (sameDocument && m_document.zoom() == zd) {
        if (m_document.region().contains(visible))
            region = m_document.region(); // a pan within the margin rendered last time
        else
            region = grid & view.adjusted(-kPanMargin, -kPanMargin, kPanMargin, kPanMargin);
    }
    const QImage &frame = m_document.render(m_c.doc.background, m_c.doc.layers, m_c.doc.docSize, zd, region);
    if (frame.isNull() || visible.isEmpty())
        return;
    // An opaque background leaves no pixel of the document transparent.
    const bool opaque = m_c.doc.background && alphaOf(*m_c.doc.background) == 255;
    const QImage *copy = m_display.of(frame, opaque);
    // Device pixels onto device pixels; the rendering keeps its ratio of 1, as setting another
    // on a shared image would copy it.
    p.drawImage(QRectF(QPointF(visible.topLeft() + originPx) / dpr, QSizeF(visible.size()) / dpr),
                copy ? *copy : frame, QRectF(visible.translated(-region.topLeft())));
}

void CanvasPainter::paintPreview(QPainter &p, double dpr, bool shift)
{
    p.save();
    p.translate(snappedOrigin(dpr));
    p.scale(m_s.zoom, m_s.zoom);
    p.setRenderHint(QPainter::Antialiasing);
    gestureFor(m_c.options.tool).paintPreview(p, m_c, m_s, shift, m_stroke);
    if (!m_s.polygon.empty()) {
        QPainterPath open;
        open.moveTo(m_s.polygon.front());
        for (size_t i = 1; i < m_s.polygon.size(); ++i)
            open.lineTo(m_s.polygon[i]);
        if (m_s.hoverDoc)
            open.lineTo(*m_s.hoverDoc);
        p.strokePath(open, previewPen());
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(kPreview));
        const double r = 3 / m_s.zoom;
        for (const QPointF &vertex : m_s.polygon)
            p.drawEllipse(vertex, r, r);
    }
    p.restore();
}

void CanvasPainter::paintAnts(QPainter &p, QSize size, double dpr)
{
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
            m_ants.image.setDevicePixelRatio(dpr);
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
    overlays::guides(p, doc, m_s.snapX, m_s.snapY);
    if (m_c.doc.selection)
        paintAnts(p, size, dpr);
    gestureFor(m_c.options.tool).paintOverlay(p, m_c, m_s, doc);
    if (m_s.hoverDoc && toolInfo(m_c.options.tool).showsBrushOutline())
        overlays::brushOutline(p, m_s.toScreen(*m_s.hoverDoc), m_c.options.brushSize * m_s.zoom / 2);
}

} // namespace lumetra
