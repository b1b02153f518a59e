/*
 * Paints a colour as a rounded square and turns a press and release of the same button into a
 * click. The press stores its button in m_pressed; the release compares it and clears it, so
 * letting go outside the square cancels the click.
 */
#include "ui/widgets/swatch_square.h"

#include "ui/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumetra {

SwatchSquare::SwatchSquare(Color color, int side, qreal radius, QWidget *parent)
    : QWidget(parent), m_color(color), m_radius(radius)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

void SwatchSquare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = toQColor(currentAccent().text);
    border.setAlphaF(0.12);
    p.setPen(QPen(border, 1));
    p.setBrush(toQColor(m_color));
    // Half a pixel inwards keeps the one-pixel outline inside the widget and on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

void SwatchSquare::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button();
    event->accept();
}

void SwatchSquare::mouseReleaseEvent(QMouseEvent *event)
{
    const bool over = rect().contains(event->position().toPoint());
    if (over && event->button() == m_pressed && (m_pressed == Qt::LeftButton || m_pressed == Qt::RightButton))
        emit clicked(m_pressed);
    m_pressed = Qt::NoButton;
}

} // namespace lumetra
