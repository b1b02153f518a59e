/*
 * Paints a single left-aligned line in a chosen colour, shortened at its right end to the current
 * width. The cut is worked out anew at each paint, so the stored text stays whole and a resize
 * needs no bookkeeping.
 */
#include "ui/viewer/elided_label.h"

#include <QPainter>

namespace lumetra {

ElidedLabel::ElidedLabel(QWidget *parent) : QWidget(parent)
{
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(QString());
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

// Zero width lets a layout squeeze the label below its text.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

} // namespace lumetra
