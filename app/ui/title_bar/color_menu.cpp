#include "ui/title_bar/color_menu.h"

#include "ui/theme/shown_theme.h"
#include "ui/title_bar/accent_swatches.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace lumetra {

ColorMenu::ColorMenu(QWidget *anchor, QWidget *band)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_anchor(anchor), m_band(band)
{
    // Opaque, with its corners cut by a window shape: rounded without needing a compositor (a
    // translucent window shows its corners black where none runs).
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_swatches = new AccentSwatches(this);
    layout->addWidget(m_swatches);
    adjustSize();
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, qOverload<>(&QWidget::update));
}

QRegion ColorMenu::roundedShape(QSize size)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(), QSizeF(size)), kRadius, kRadius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

QPoint ColorMenu::placement() const
{
    QPoint at = m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2 - width() / 2, m_anchor->height() + 6));
    // Never over the band the anchor sits in: its bottom edge stays clear.
    if (m_band)
        at.setY(std::max(at.y(), m_band->mapToGlobal(QPoint(0, m_band->height())).y() + 4));
    return at;
}

void ColorMenu::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    // A click on the chip while the menu is open first closes the popup, then reaches the chip:
    // that click must not open it again.
    if (m_sinceHidden.isValid() && m_sinceHidden.elapsed() < 250 && m_anchor->rect().contains(m_anchor->mapFromGlobal(QCursor::pos())))
        return;
    move(placement());
    show();
}

bool ColorMenu::event(QEvent *event)
{
    // The window behind keeps its focus widget while the menu is open, and its shortcuts would take
    // Escape first: claimed here, the key reaches the popup, which closes.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ColorMenu::resizeEvent(QResizeEvent *event)
{
    setMask(roundedShape(event->size()));
    QWidget::resizeEvent(event);
}

void ColorMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ShownColors &shown = ShownTheme::instance().colors();
    // The whole box in the surface colour first, so the shape's edge pixels are never dark.
    p.fillRect(rect(), toQColor(shown.colors.surface));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(shown.accent.line), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
}

void ColorMenu::hideEvent(QHideEvent *event)
{
    m_sinceHidden.start();
    // The popup held the pointer: the chip missed its leave event if the pointer moved away.
    if (!m_anchor->rect().contains(m_anchor->mapFromGlobal(QCursor::pos()))) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_anchor, &leave);
    }
    QWidget::hideEvent(event);
}

} // namespace lumetra
