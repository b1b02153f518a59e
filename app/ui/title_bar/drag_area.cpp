#include "ui/title_bar/drag_area.h"

#include "ui/window/window_service.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace lumetra {

DragArea::DragArea(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumWidth(40);
}

void DragArea::setTitle(const QString &title)
{
    m_title = title;
    setToolTip({});
    update();
}

void DragArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont font = p.font();
    font.setPointSizeF(12.5 * 72.0 / 96.0); // 12.5 logical pixels
    p.setFont(font);
    p.setPen(Qt::white);
    const QRect box = rect().adjusted(8, 0, -8, 0);
    p.drawText(box, Qt::AlignCenter, p.fontMetrics().elidedText(m_title, Qt::ElideRight, box.width()));
}

void DragArea::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
}

void DragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false; // the system takes the pointer from here
    WindowService::instance().startDragging();
}

void DragArea::mouseReleaseEvent(QMouseEvent *) { m_pressed = false; }

void DragArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    WindowService &window = WindowService::instance();
    if (window.isMaximized())
        window.unmaximize();
    else
        window.maximize();
}

} // namespace lumetra
