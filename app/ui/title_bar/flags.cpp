/*
 * Paints both flags in proportion to the box they are given, so they scale to any size.
 */
#include "ui/title_bar/flags.h"

#include <QPainter>

namespace lumetra {

void paintFrFlag(QPainter &painter, const QRectF &box)
{
    const qreal band = box.width() / 3.0;
    const QColor colors[] = {QColor(0xFF0055A4), QColor(Qt::white), QColor(0xFFEF4135)};
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRectF(box.left() + i * band, box.top(), band + 0.5, box.height()), colors[i]);
}

void paintUkFlag(QPainter &painter, const QRectF &box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const QColor red(0xFFC8102E);
    // The saved state brings back the caller's pen and origin, both changed below.
    painter.save();
    painter.translate(box.topLeft());
    painter.fillRect(QRectF(0, 0, w, h), QColor(0xFF012169));
    const auto diagonals = [&](const QColor &color, qreal width) {
        painter.setPen(QPen(color, width));
        painter.drawLine(QPointF(0, 0), QPointF(w, h));
        painter.drawLine(QPointF(w, 0), QPointF(0, h));
    };
    // The order makes the layers: each white shape goes down before its narrower red one, and the
    // cross covers the diagonals' centre. For a height of 100 the white bar spans 33 to 67 and the
    // red one 40 to 60, leaving a white edge of 7 on both sides.
    diagonals(Qt::white, 0.2 * h);
    diagonals(red, 0.08 * h);
    painter.fillRect(QRectF(0, 0.33 * h, w, 0.34 * h), Qt::white);
    painter.fillRect(QRectF(w / 2 - 0.17 * h, 0, 0.34 * h, h), Qt::white);
    painter.fillRect(QRectF(0, 0.4 * h, w, 0.2 * h), red);
    painter.fillRect(QRectF(w / 2 - 0.1 * h, 0, 0.2 * h, h), red);
    painter.restore();
}

} // namespace lumetra
