#include "ui/title_bar/color_menu.h"

#include "services/settings.h"
#include "ui/theme/theme.h"
#include "ui/title_bar/accent_swatches.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace lumetra {

ColorMenu::ColorMenu(QWidget *anchor) : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_anchor(anchor)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_swatches = new AccentSwatches(this);
    layout->addWidget(m_swatches);
    adjustSize();
    // Without a compositor the translucent corners would show black: clip them.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    connect(&Settings::instance(), &Settings::changed, this, qOverload<>(&QWidget::update));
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
    move(m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2 - width() / 2, m_anchor->height() + 6)));
    show();
}

void ColorMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme &theme = currentTheme();
    p.setPen(QPen(toQColor(theme.accent.line), 1));
    p.setBrush(toQColor(theme.colors.surface));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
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
