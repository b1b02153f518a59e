/*
 * Paints what surrounds and covers the document on the canvas: its shadow and checkerboard, the
 * selection outline, layer handles, crop frame, centre guides and brush circle. The painting works
 * in canvas pixels, so line widths and handle sizes do not grow with the zoom. A selection takes
 * three steps: canvasContours maps it to the canvas, dashes cuts the contours into pieces, and
 * ants draws both. Routines that change the painter's state restore it before returning.
 */
#include "ui/canvas/overlays.h"

#include "render/gaussian_blur.h"
#include "settings/settings.h"
#include "ui/canvas/canvas_colors.h"
#include "ui/canvas/transform_handles.h"

#include <QLineF>
#include <QPixmap>
#include <cmath>

namespace lumetra {

Color canvasColors::handleColor() { return lerpColor(Settings::instance().color(), 0xFFFFFFFF, 0.35); }

namespace overlays {

using namespace canvasColors;

namespace {

QPen pen(Color color, double width)
{
    // A flat cap ends a line exactly at its end point; the pen's default square cap would lengthen
    // every dash by half the line width.
    QPen p(toQColor(color), width);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Three sigmas, beyond which a Gaussian is all but invisible, rounded down plus one: a sigma of 5
// would give 16.
constexpr int kShadowMargin = int(3 * kShadowSigma) + 1;

// Corner pieces of the nine-patch that draws every drop shadow: the blur on both sides of an edge.
constexpr int kShadowCorner = 2 * kShadowMargin + 1;

// A filled square blurred on a transparent field: corners and edge profile of every drop shadow.
// The tile is wider than its two corner pieces, so its middle row and column are the plain edge
// profile the nine-patch stretches along the edges.
const QPixmap &shadowTile()
{
    // Built at the first call and kept, so later frames pay for no blur.
    static const QPixmap tile = [] {
        // With a margin of 16 the corner is 33, the tile 68 and the square 36. The two middle
        // pixels then lie more than a margin from the nearest corner, untouched by its rounding.
        const int size = 2 * kShadowCorner + 2, side = size - 2 * kShadowMargin;
        QImage mask(size, size, QImage::Format_Alpha8);
        mask.fill(0);
        QPainter(&mask).fillRect(QRect(kShadowMargin, kShadowMargin, side, side), QColor(0, 0, 0, 255));
        blurMask(mask, kShadowSigma);
        QImage tinted(size, size, QImage::Format_ARGB32_Premultiplied);
        tinted.fill(toQColor(kShade));
        QPainter p(&tinted);
        // Keeps the shade colour in proportion to the mask's alpha, which turns the blurred mask
        // into a tinted shadow.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
        p.end();
        return QPixmap::fromImage(tinted);
    }();
    return tile;
}

} // namespace

void dropShadow(QPainter &p, const QRectF &docRect)
{
    const QRectF shade = docRect.translated(0, kShadowDrop);
    const QRect target = shade.adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin).toAlignedRect();
    const QPixmap &tile = shadowTile();
    // Below two corner pieces in either direction the corners would overlap and darken each other,
    // so the small case blurs its own mask.
    if (target.width() >= 2 * kShadowCorner && target.height() >= 2 * kShadowCorner) {
        // Eight pieces of the tile: corners as they are, edges stretched. The middle lies under the
        // document, which covers it with the checkerboard or its background: stretching it over the
        // whole document every frame would cost more than the rest of a hover frame.
        const int c = kShadowCorner, t = tile.width(), mid = t - 2 * c;
        const int innerW = target.width() - 2 * c, innerH = target.height() - 2 * c;
        // QRect's right is its last pixel, hence the + 1: left 0 and width 100 give right 99, and
        // the last column starts at 100 - c.
        const int x[3] = {target.left(), target.left() + c, target.right() + 1 - c};
        const int y[3] = {target.top(), target.top() + c, target.bottom() + 1 - c};
        const int w[3] = {c, innerW, c}, h[3] = {c, innerH, c};
        const int sx[3] = {0, c, t - c}, sw[3] = {c, mid, c};
        // The centre cell is skipped. An edge strip has no extent when the target is exactly two
        // corners long, and is skipped as well.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if ((row != 1 || col != 1) && w[col] > 0 && h[row] > 0)
                    p.drawPixmap(QRect(x[col], y[row], w[col], h[row]), tile, QRect(sx[col], sx[row], sw[col], sw[row]));
        return;
    }
    // A document this small: blur its own shade.
    QImage mask(target.size(), QImage::Format_Alpha8);
    // A new QImage holds undefined pixels until it is filled.
    mask.fill(0);
    // The mask's origin is the target's corner, so the shade is moved into the mask's own
    // coordinates.
    QPainter(&mask).fillRect(shade.translated(-target.topLeft()), QColor(0, 0, 0, 255));
    blurMask(mask, kShadowSigma);
    QImage tinted(target.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(toQColor(kShade));
    QPainter t(&tinted);
    t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    t.drawImage(0, 0, mask);
    t.end();
    p.drawImage(target.topLeft(), tinted);
}

void checker(QPainter &p, const QRectF &docRect, QSizeF canvas)
{
    const QRectF visible = docRect & QRectF(QPointF(0, 0), canvas);
    if (visible.isEmpty())
        return;
    p.fillRect(visible, toQColor(kCheckerLight));
    // Only the cells that cover the visible part, counted from the document's corner.
    const double cell = kCheckerCell;
    // Floor and ceil take in partly visible cells. With a cell of 8, a document starting at -25
    // and a visible right edge at 20, the columns run from 3 (25 / 8) to 5 (45 / 8 rounded up,
    // less one).
    const int firstRow = int(std::floor((visible.top() - docRect.top()) / cell));
    const int lastRow = int(std::ceil((visible.bottom() - docRect.top()) / cell)) - 1;
    const int firstCol = int(std::floor((visible.left() - docRect.left()) / cell));
    const int lastCol = int(std::ceil((visible.right() - docRect.left()) / cell)) - 1;
    p.save();
    // Cells at the border may reach past the visible part; the clip cuts them off.
    p.setClipRect(visible, Qt::IntersectClip);
    const QColor dark = toQColor(kCheckerDark);
    // Dark cells are those whose row and column add up to an odd number. The start moves on by one
    // when the first sum is even, so the pattern stays fixed to the document while the view
    // scrolls.
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstCol + ((firstCol + row + 1) & 1); col <= lastCol; col += 2)
            p.fillRect(QRectF(docRect.left() + col * cell, docRect.top() + row * cell, cell, cell), dark);
    p.restore();
}

QList<QPolygonF> canvasContours(const QPainterPath &path, const CanvasViewState &view)
{
    // Maps x to x * zoom + origin, and y likewise, so the lengths in dashes are canvas pixels.
    return path.toSubpathPolygons(QTransform(view.zoom, 0, 0, view.zoom, view.origin.x(), view.origin.y()));
}

// Walks each contour by distance and returns the dashes as separate open lines. With a dash of 4
// and a period of 8, a segment of 10 gets 0 to 4 and 8 to 10; the missing 2 go onto the next
// segment, whose own first dash starts 6 along it.
QPainterPath dashes(const QList<QPolygonF> &contours)
{
    QPainterPath out;
    int count = 0;
    for (const QPolygonF &contour : contours) {
        // Distance along the contour where the next piece starts, and where it is within a segment.
        double next = 0, travelled = 0;
        for (qsizetype i = 1; i < contour.size(); ++i) {
            const QLineF segment(contour[i - 1], contour[i]);
            const double length = segment.length();
            // next is never behind travelled here, so from is not negative. A segment of zero
            // length does not enter the loop, which also keeps the divisions by length valid.
            while (next < travelled + length) {
                // The limit counts across all contours; past it the rest of the outline keeps just
                // its solid line.
                if (count++ == kMaxDashes)
                    return out;
                const double from = next - travelled;
                const double to = std::min(from + kDashLength, length);
                out.moveTo(segment.pointAt(from / length));
                out.lineTo(segment.pointAt(to / length));
                // A piece cut by a corner continues on the next segment.
                double rest = from + kDashLength - to;
                // Runs over as many short segments as the dash needs, and stops at the contour's
                // end even if some length remains.
                for (qsizetype j = i + 1; rest > 0 && j < contour.size(); ++j) {
                    const QLineF more(contour[j - 1], contour[j]);
                    const double l = more.length();
                    out.lineTo(more.pointAt(l > 0 ? std::min(rest, l) / l : 0));
                    rest -= l;
                }
                next += kDashPeriod;
            }
            travelled += length;
        }
    }
    return out;
}

void ants(QPainter &p, const QList<QPolygonF> &contours, const QPainterPath &pieces)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kAntsLine, 1));
    for (const QPolygonF &contour : contours)
        p.drawPolyline(contour);
    // Drawn second, so the dashes lie over the solid line and its colour shows in the gaps.
    p.setPen(pen(kAntsDash, 1));
    p.drawPath(pieces);
    p.restore();
}

void layerHandles(QPainter &p, const Layer &layer, const CanvasViewState &view)
{
    const Color ring = handleColor();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(ring, 1.5));
    QPolygonF frame;
    for (const QPointF &corner : layer.corners())
        frame << view.toScreen(corner);
    p.drawPolygon(frame);
    const QPointF rotate = handles::rotateHandle(layer, view);
    p.drawLine(handles::topMiddle(layer, view), rotate);
    // The positions come from the same handles functions that TransformGesture tests presses
    // against, so a handle is grabbed where it is seen. The filled discs come after the connecting
    // line and cover its end.
    for (const QPointF &centre : {handles::scaleHandle(layer, view), rotate}) {
        p.setBrush(toQColor(kPreview));
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre, kHandleRadius, kHandleRadius);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(ring, 1.5));
        p.drawEllipse(centre, kHandleRadius, kHandleRadius);
    }
    p.restore();
}

void cropFrame(QPainter &p, const QRectF &docRect, const QRectF &frame)
{
    p.save();
    QPainterPath shade;
    // Inside both rectangles the count is even and stays unfilled, which leaves the frame clear.
    // This relies on the frame lying within docRect: any part outside would be shaded.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(docRect);
    shade.addRect(frame);
    p.fillPath(shade, toQColor(kShade));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kPreview, 1.5));
    p.drawRect(frame);
    p.setPen(pen(kThirds, 1));
    // A frame from 10 with a width of 300 gets its vertical lines at 110 and 210.
    for (double t : {1.0 / 3, 2.0 / 3}) {
        const double x = frame.left() + frame.width() * t, y = frame.top() + frame.height() * t;
        p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    p.restore();
}

void guides(QPainter &p, const QRectF &docRect, bool snapX, bool snapY)
{
    p.save();
    p.setPen(pen(kGuide, 1));
    const QPointF c = docRect.center();
    // snapX says that the x position is snapped, so its guide is the vertical line.
    if (snapX)
        p.drawLine(QPointF(c.x(), docRect.top()), QPointF(c.x(), docRect.bottom()));
    if (snapY)
        p.drawLine(QPointF(docRect.left(), c.y()), QPointF(docRect.right(), c.y()));
    p.restore();
}

void brushOutline(QPainter &p, QPointF centre, double radius)
{
    // Keeps the circle visible when a small brush or a low zoom would shrink it to a dot.
    radius = std::max(radius, kMinBrushRadius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The wider dark ring goes first and shows 0.75 pixels on either side of the light one.
    p.setPen(pen(kShade, 2.5));
    p.drawEllipse(centre, radius, radius);
    p.setPen(pen(kPreview, 1));
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

} // namespace overlays

} // namespace lumetra
