/*
 * Fills strips one device pixel wide where neighbouring document pixels meet. The work is done in
 * device pixels: the visible part of the document is found first, its edges are turned back into
 * document columns and rows, and only the lines between those are drawn.
 */
#include "ui/canvas/pixel_grid.h"

#include "render/crisp_pixels.h"
#include "ui/canvas/canvas_colors.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

void paintPixelGrid(QPainter &p, double dpr, QPoint corner, double zoom, QSize docPixels, QSize canvas)
{
    if (docPixels.isEmpty())
        return;
    // The document's visible part, in device pixels.
    const QRect doc(corner, QSize(int(std::lround(docPixels.width() * zoom)), int(std::lround(docPixels.height() * zoom))));
    const QRect shown = doc & QRect(QPoint(0, 0), canvas);
    if (shown.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // At dpr 2 a strip one unit wide would otherwise cover two device pixels.
    p.scale(1 / dpr, 1 / dpr); // whole device pixels
    const QColor color = toQColor(canvasColors::kPixelGrid);
    // Lines between document pixels: neither the document's left nor its top edge gets one.
    const int firstColumn = std::max(crispSource(shown.left() - corner.x(), zoom), 0) + 1;
    // A document 4 pixels wide gets lines at columns 1 to 3 at most, and one a single pixel wide
    // gets none.
    const int lastColumn = std::min(crispSource(shown.right() - corner.x(), zoom), docPixels.width() - 1);
    for (int i = firstColumn; i <= lastColumn; ++i)
        p.fillRect(QRect(corner.x() + crispEdge(i, zoom), shown.top(), 1, shown.height()), color);
    const int firstRow = std::max(crispSource(shown.top() - corner.y(), zoom), 0) + 1;
    const int lastRow = std::min(crispSource(shown.bottom() - corner.y(), zoom), docPixels.height() - 1);
    for (int j = firstRow; j <= lastRow; ++j)
        p.fillRect(QRect(shown.left(), corner.y() + crispEdge(j, zoom), shown.width(), 1), color);
    p.restore();
}

} // namespace lumetra
