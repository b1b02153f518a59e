/*
 * Shows the column's state and asks for it to change, without changing it itself: a click only
 * writes the flag to the settings, and the chevron turns when setOpen is called with the new
 * state.
 */
#include "ui/editor/panels/fold_strip.h"

#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumetra {

namespace {
constexpr char16_t kChevronLeft = 0xE5CB;
constexpr char16_t kChevronRight = 0xE5CC;
} // namespace

FoldStrip::FoldStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fold-strip"));
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    // Called for the tooltip, which the member's initial value does not set.
    setOpen(true);
}

void FoldStrip::setOpen(bool open)
{
    m_open = open;
    setToolTip(open ? localized(QStringLiteral("Replier la colonne"), QStringLiteral("Collapse the column"))
                    : localized(QStringLiteral("Déplier la colonne"), QStringLiteral("Expand the column")));
    update();
}

void FoldStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), toQColor(lerpColor(Settings::instance().color(), 0xFF000000, 0.2)));
    icons::paintIcon(painter, QRectF(0, (height() - 16) / 2.0, width(), 16), m_open ? kChevronLeft : kChevronRight,
                     Qt::white, 16);
}

void FoldStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the strip cancels the click, as with a button.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    SettingsUpdate change;
    // Read at the time of the click, so it flips the stored flag and not m_open.
    change.sidebar = !Settings::instance().sidebar;
    Settings::instance().update(change);
}

} // namespace lumetra
