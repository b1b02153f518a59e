#pragma once
// The white line of gesture previews: one canvas pixel wide at every zoom.

#include <QColor>
#include <QPen>

namespace lumetra {

inline QPen previewPen(QColor color = QColor(255, 255, 255))
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    return pen;
}

} // namespace lumetra
