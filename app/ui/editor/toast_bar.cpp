/*
 * A label that shows a message and hides itself through a single-shot timer. Showing fits the
 * text, places the label, raises it above its siblings and starts the timer last.
 */
#include "ui/editor/toast_bar.h"

#include <QPainter>

namespace lumetra {

ToastBar::ToastBar(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentsMargins(16, 10, 16, 10);
    setWordWrap(false);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setStyleSheet(QStringLiteral("color: white;")); // its own, never put back by a theme change
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDurationMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void ToastBar::showMessage(const QString &message)
{
    setText(message);
    adjustSize();
    place();
    QLabel::show();
    raise();
    // Starting a running timer restarts it, so an earlier message's remaining time never cuts this
    // one short.
    m_timer.start();
}

void ToastBar::place()
{
    if (QWidget *page = parentWidget()) {
        // Leaves at least 20 at each side: on a page 400 wide, a text wanting 500 gets 360 and
        // starts at x 20.
        const int width = std::min(sizeHint().width(), std::max(0, page->width() - 40));
        resize(width, sizeHint().height());
        move((page->width() - width) / 2, page->height() - height() - 44);
    }
}

void ToastBar::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x2B, 0x36, 235));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    QLabel::paintEvent(event);
}

} // namespace lumetra
