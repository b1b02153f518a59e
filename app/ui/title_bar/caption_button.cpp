/*
 * Draws one window button and turns a left release inside it into a call to its action. The hover
 * flag, set on enter and cleared on leave, decides the background and whether a delayed tooltip
 * may still appear. Painting fills that background first, then draws the mark from the system's
 * icon font or, when none is installed, as lines. Changing the glyph just stores it and repaints,
 * so one button can switch between maximise and restore.
 */
#include "ui/title_bar/caption_button.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace lumetra {

CaptionButton::CaptionButton(CaptionGlyph glyph, bool isClose, std::function<void()> action, QWidget *parent)
    : QWidget(parent), m_glyph(glyph), m_isClose(isClose), m_action(std::move(action))
{
    setFixedSize(46, 42);
    setAttribute(Qt::WA_Hover);
    // The style already waits 400 ms before asking for a tooltip; the captions wait 400 more.
    m_tooltipDelay.setSingleShot(true);
    m_tooltipDelay.setInterval(400);
    // The position is the one saved by the latest tooltip request. The hover flag is tested again
    // here because time has passed since that request.
    connect(&m_tooltipDelay, &QTimer::timeout, this, [this] {
        if (m_hovered)
            QToolTip::showText(m_tooltipPos, toolTip(), this);
    });
}

void CaptionButton::setGlyph(CaptionGlyph glyph)
{
    m_glyph = glyph;
    update();
}

// The close button gets opaque red, the others white at 14 % opacity: qRound(0.14 * 255) gives an
// alpha of 36.
QColor CaptionButton::background() const
{
    if (!m_hovered)
        return QColor(Qt::transparent);
    return m_isClose ? QColor(0xFFE81123) : QColor(255, 255, 255, qRound(0.14 * 255));
}

QString CaptionButton::systemGlyphFamily()
{
    for (const char *family : {"Segoe Fluent Icons", "Segoe MDL2 Assets"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return {};
}

bool CaptionButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        m_tooltipPos = static_cast<QHelpEvent *>(event)->globalPos();
        // Starting a running timer restarts it, so a new request begins the wait again. Returning
        // true keeps QWidget from showing the tooltip at once.
        m_tooltipDelay.start();
        return true;
    }
    return QWidget::event(event);
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background());
    const QString family = systemGlyphFamily();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Qt::white);
        // The enum values are the font's code points, so the glyph converts straight to a
        // character.
        p.drawText(rect(), Qt::AlignCenter, QString(QChar(char16_t(m_glyph))));
        return;
    }
    paintShape(p);
}

// The same marks as the system's caption glyphs: a 10-wide bar, box, two boxes or cross.
void CaptionButton::paintShape(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(Qt::NoBrush);
    // For the fixed 46 × 42 size the centre is (23, 21). The half-pixel offsets below put 1-wide
    // lines on whole pixels: the minimise bar at y = 21.5 fills the row from 21 to 22.
    const QPointF c(width() / 2.0, height() / 2.0);
    const qreal s = 5.0;
    switch (m_glyph) {
    case CaptionGlyph::minimize:
        p.drawLine(QPointF(c.x() - s, c.y() + 0.5), QPointF(c.x() + s, c.y() + 0.5));
        break;
    case CaptionGlyph::maximize:
        // A pen straddles its path, so a 9-wide rectangle with a 1-wide pen covers 10 pixels, here
        // x from 18 to 28.
        p.drawRect(QRectF(c.x() - s + 0.5, c.y() - s + 0.5, 2 * s - 1, 2 * s - 1));
        break;
    case CaptionGlyph::restore: {
        const QRectF front(c.x() - s + 0.5, c.y() - s + 2.5, 2 * s - 3, 2 * s - 3);
        p.drawRect(front);
        // The back box is an open path of its top and right edges, 2 right of and 2 above the
        // front box, so no line crosses the front one.
        QPainterPath back;
        back.moveTo(front.left() + 2, front.top() - 2);
        back.lineTo(front.right() + 2, front.top() - 2);
        back.lineTo(front.right() + 2, front.bottom() - 2);
        p.drawPath(back);
        break;
    }
    case CaptionGlyph::close:
        p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
        p.drawLine(QPointF(c.x() + s, c.y() - s), QPointF(c.x() - s, c.y() + s));
        break;
    }
}

void CaptionButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void CaptionButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_tooltipDelay.stop();
    QToolTip::hideText();
    update();
}

void CaptionButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action) {
        // The copy keeps the callable alive even if the action destroys this button; no member may
        // be touched after the call.
        const auto action = m_action;
        action();
    }
}

} // namespace lumetra
