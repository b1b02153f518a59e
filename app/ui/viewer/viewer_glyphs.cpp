/*
 * Draws the viewer's icons from strokes laid out on a small grid, and a tool button that shows one
 * of them. drawGlyph() maps the grid onto the target box and sets the pen, then drawOnGrid() picks
 * the shape; colour and line width reach the shapes through that pen alone. GlyphButton paints
 * itself entirely, adding a tint behind the glyph while hovered or pressed.
 */
#include "ui/viewer/viewer_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>

namespace lumetra {

namespace {

// Draws a glyph designed on a 24 × 24 grid.
void drawOnGrid(QPainter &p, ViewerGlyph glyph)
{
    switch (glyph) {
    case ViewerGlyph::chevronLeft:
        p.drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
        break;
    case ViewerGlyph::chevronRight:
        p.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
        break;
    case ViewerGlyph::zoomIn:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
        break;
    case ViewerGlyph::fitScreen:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawRect(QRectF(8, 9, 8, 6));
        break;
    case ViewerGlyph::rotateLeft:
    case ViewerGlyph::rotateRight: {
        const bool left = glyph == ViewerGlyph::rotateLeft;
        QPainterPath arc;
        // Qt counts angles counter-clockwise from three o'clock. Left starts at 120° and sweeps
        // +270°, right is its mirror image from 60°; both leave a quarter open, with the arrowhead
        // at the arc's start.
        arc.arcMoveTo(QRectF(5, 5, 14, 14), left ? 120 : 60);
        arc.arcTo(QRectF(5, 5, 14, 14), left ? 120 : 60, left ? 270 : -270);
        p.drawPath(arc);
        const QPointF tip = arc.pointAtPercent(0);
        const double dx = left ? 1 : -1;
        p.drawPolyline(QPolygonF({tip + QPointF(dx * 4.5, -1.5), tip, tip + QPointF(dx * 1, 4.5)}));
        break;
    }
    case ViewerGlyph::play: {
        QPainterPath tri;
        tri.addPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}, {8, 5}}));
        // The brush is off, so a solid shape takes its colour from the pen.
        p.fillPath(tri, p.pen().color());
        break;
    }
    case ViewerGlyph::stop:
        p.fillRect(QRectF(7, 7, 10, 10), p.pen().color());
        break;
    case ViewerGlyph::fullscreen:
    case ViewerGlyph::fullscreenExit: {
        const bool out = glyph == ViewerGlyph::fullscreen;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const QPointF corner(12 + sx * 7, 12 + sy * 7);
                const QPointF inner(12 + sx * 3, 12 + sy * 3);
                // For the top-left corner, entering draws from (5, 5) inwards to (9, 5) and (5,
                // 9); leaving draws from (9, 9) outwards to (5, 9) and (9, 5).
                const QPointF c = out ? corner : inner;
                const QPointF dir = out ? QPointF(-sx, -sy) : QPointF(sx, sy);
                p.drawPolyline(QPolygonF({c + QPointF(dir.x() * 4, 0), c, c + QPointF(0, dir.y() * 4)}));
            }
        break;
    }
    case ViewerGlyph::edit:
        p.drawPolygon(QPolygonF({{5, 19}, {6, 15}, {15, 6}, {18, 9}, {9, 18}}));
        p.drawLine(QPointF(13, 8), QPointF(16, 11));
        break;
    case ViewerGlyph::settings:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            // Restoring after each spoke keeps the turns from adding up: spoke i stands at i ×
            // 45°.
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -6), QPointF(0, -9));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    case ViewerGlyph::brokenImage:
        // Two halves of a torn frame; the lower zigzag is the upper one moved down by 4.
        p.drawPolyline(QPolygonF({{4, 12}, {4, 4}, {20, 4}, {20, 10}}));
        p.drawPolyline(QPolygonF({{20, 14}, {20, 20}, {4, 20}, {4, 16}}));
        p.drawPolyline(QPolygonF({{4, 12}, {9, 9}, {13, 13}, {17, 9}, {20, 10}}));
        p.drawPolyline(QPolygonF({{4, 16}, {9, 13}, {13, 17}, {17, 13}, {20, 14}}));
        break;
    }
}

} // namespace

void drawGlyph(QPainter &painter, const QRectF &box, ViewerGlyph glyph, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph stays square and centred in an oblong box. Translating before scaling keeps the
    // offset in the box's units. The pen scales as well: at 20 pixels a side its width of 2
    // becomes about 1.7.
    const double side = std::min(box.width(), box.height());
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24.0, side / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawOnGrid(painter, glyph);
    painter.restore();
}

GlyphButton::GlyphButton(ViewerGlyph glyph, QColor color, QWidget *parent)
    : QToolButton(parent), m_glyph(glyph), m_color(color)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
}

void GlyphButton::setColor(QColor color)
{
    m_color = color;
    update();
}

void GlyphButton::setGlyph(ViewerGlyph glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    // The base class does not paint, so no style frame, icon or text appears under the glyph.
    QPainter p(this);
    if (underMouse() || isDown()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor hover = m_color;
        hover.setAlphaF(isDown() ? 0.22 : 0.12);
        p.setBrush(hover);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    drawGlyph(p, QRectF(rect()).adjusted(8, 8, -8, -8), m_glyph, m_color);
}

} // namespace lumetra
