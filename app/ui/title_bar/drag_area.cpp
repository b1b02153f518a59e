/*
 * Lays out the title and an optional warning pill as one centred group, and turns mouse gestures
 * into window moves and size changes. The setters store their text and ask for a repaint; the
 * layout is worked out afresh at each paint, so it follows the current width. A left press only
 * arms a drag, and the move handler hands the window over once the pointer has gone far enough.
 */
#include "ui/title_bar/drag_area.h"

#include "ui/theme/icons.h"
#include "ui/window/window_service.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace lumetra {

DragArea::DragArea(QWidget *parent) : QWidget(parent)
{
    // Takes the spare width of the bar, yet can shrink to 40, where the title is elided.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumWidth(40);
}

namespace {

constexpr char16_t kWarningGlyph = 0xE002; // warning
constexpr int kPillHeight = 22;
constexpr int kPillPadding = 8;
constexpr int kGlyphSize = 15;
constexpr int kGap = 8;
const QColor kPill(0, 0, 0, qRound(0.30 * 255));
const QColor kWarningAmber(0xFF, 0xC1, 0x07);

// Converts pixels at 96 per inch to points at 72 per inch: 12.5 becomes 9.375. A fractional point
// size keeps the half pixel, which an integer pixel size would lose.
QFont sized(QFont font, qreal logicalPixels)
{
    font.setPointSizeF(logicalPixels * 72.0 / 96.0);
    return font;
}

} // namespace

void DragArea::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void DragArea::setWarning(std::optional<QString> label, const QString &detail)
{
    m_warning = std::move(label);
    setToolTip(m_warning ? detail : QString());
    update();
}

void DragArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = sized(p.font(), 12.5);
    const QFont pillFont = sized(p.font(), 11.5);
    const QRect box = rect().adjusted(8, 0, -8, 0);
    const int pillWidth = m_warning ? kPillPadding + kGlyphSize + 4 +
                                          QFontMetrics(pillFont).horizontalAdvance(*m_warning) + kPillPadding
                                    : 0;
    // The pill keeps its full width and the title gives way. With a widget 400 wide the box is
    // 384; a label 60 wide makes a pill of 8 + 15 + 4 + 60 + 8 = 95, leaving the title 384 - 95 -
    // 8 = 281.
    const int titleRoom = std::max(0, box.width() - (m_warning ? pillWidth + kGap : 0));
    const QString title = QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, titleRoom);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    const int total = titleWidth + (m_warning ? kGap + pillWidth : 0);
    // Continuing that example, a title 100 wide gives a total of 203, so the group starts at 8 +
    // 181 / 2 = 98 and the pill at 206. The lower bound of 0 keeps a group wider than the box at
    // its left edge.
    const int left = box.left() + std::max(0, (box.width() - total) / 2);

    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRect(left, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    if (!m_warning)
        return;
    const QRectF pill(left + titleWidth + kGap, (height() - kPillHeight) / 2.0, pillWidth, kPillHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(kPill);
    p.drawRoundedRect(pill, kPillHeight / 2.0, kPillHeight / 2.0);
    icons::paintIcon(p, QRectF(pill.left() + kPillPadding, pill.top(), kGlyphSize, pill.height()), kWarningGlyph,
                     kWarningAmber, kGlyphSize);
    p.setFont(pillFont);
    p.setPen(Qt::white);
    p.drawText(pill.adjusted(kPillPadding + kGlyphSize + 4, 0, -kPillPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
               *m_warning);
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
    // Cleared before the hand-over, as the release may not arrive here and further moves must not
    // start a second drag.
    m_pressed = false; // the system takes the pointer from here
    WindowService::instance().startDragging();
}

void DragArea::mouseReleaseEvent(QMouseEvent *) { m_pressed = false; }

// The base handler is not called: it would forward to mousePressEvent and arm a drag with the
// second click.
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
