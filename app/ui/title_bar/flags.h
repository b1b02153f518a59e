#pragma once
// The two language flags of the title bar, painted rather than shipped as pictures.

#include <QRectF>

class QPainter;

namespace lumetra {

// Three vertical bands, blue, white, red; each drawn 0.5 wider than its share so no seam shows.
void paintFrFlag(QPainter &painter, const QRectF &box);
// Blue field, white and red diagonals, white and red cross.
void paintUkFlag(QPainter &painter, const QRectF &box);

} // namespace lumetra
