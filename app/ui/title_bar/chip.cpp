/*
 * Shows caller-painted content on a rounded background and runs an action when clicked. Hover,
 * selection and the presence of an action together determine a target background, and each change
 * to one of them fades towards the new target. The animation writes the current colour into a
 * member that painting reads, so a repaint in mid-fade shows the intermediate shade.
 */
#include "ui/title_bar/chip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumetra {

namespace {
constexpr int kPadding = 5;
}

Chip::Chip(QSize contentSize, Painter content, QWidget *parent)
    : QWidget(parent), m_contentSize(contentSize), m_content(std::move(content))
{
    m_fade.setDuration(120);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_background = v.value<QColor>();
        update();
    });
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    // Starts without an action, hence disabled with an arrow cursor, until the owner supplies one.
    setAction({});
}

QSize Chip::sizeHint() const { return m_contentSize + QSize(2 * kPadding, 2 * kPadding); }

void Chip::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    // The enabled state must be set before the target is computed, which reads it: a hovered chip
    // that loses its action then fades out of its hover look.
    setEnabled(bool(m_action));
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    animateTo(targetBackground());
}

void Chip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    animateTo(targetBackground());
}

void Chip::setContent(Painter content)
{
    m_content = std::move(content);
    update();
}

// Hover wins over selection, so a selected chip goes from alpha 56 to 46 under the pointer. The
// resting colour is white with alpha 0, not transparent black, so a fade changes the opacity
// without passing through grey.
QColor Chip::targetBackground() const
{
    if (m_hovered && isEnabled())
        return QColor(255, 255, 255, qRound(0.18 * 255));
    if (m_selected)
        return QColor(255, 255, 255, qRound(0.22 * 255));
    return QColor(255, 255, 255, 0);
}

void Chip::animateTo(const QColor &background)
{
    m_fade.stop();
    // A hidden chip takes the colour at once, so it does not appear in the middle of a fade.
    if (!isVisible()) {
        m_background = background;
        update();
        return;
    }
    // Starting from the colour on screen lets an interrupted fade turn round without a jump.
    m_fade.setStartValue(m_background);
    m_fade.setEndValue(background);
    m_fade.start();
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the 1-wide outline lies wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_selected ? QPen(QColor(255, 255, 255, qRound(0.54 * 255)), 1) : Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(box, 6, 6);
    if (m_content) {
        const QRectF content(QPointF((width() - m_contentSize.width()) / 2.0, (height() - m_contentSize.height()) / 2.0),
                             QSizeF(m_contentSize));
        m_content(p, content);
    }
}

void Chip::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    animateTo(targetBackground());
}

void Chip::leaveEvent(QEvent *)
{
    m_hovered = false;
    // Forgetting the press means that a later release does not count as a click.
    m_pressed = false;
    animateTo(targetBackground());
}

void Chip::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && m_action;
}

void Chip::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && m_action) {
        const auto action = m_action; // the action may rebuild this chip
        action();
    }
}

} // namespace lumetra
