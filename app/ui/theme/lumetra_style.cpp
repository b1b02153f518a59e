/*
 * Adjusts Fusion in three places and passes every other request on to it: the tooltip delay, a few
 * spacing metrics and the check box indicator. The indicator takes its colours from the palette in
 * the style option, so it follows whatever palette the widget has at that moment.
 */
#include "ui/theme/lumetra_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace lumetra {

// QProxyStyle takes ownership of the Fusion style created here.
LumetraStyle::LumetraStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int LumetraStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return 400;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int LumetraStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Compact density: tighter buttons and layouts than the desktop default.
    switch (metric) {
    case PM_ButtonMargin:
        return 4;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return 4;
    case PM_LayoutLeftMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutBottomMargin:
        return 6;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void LumetraStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element != PE_IndicatorCheckBox)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion outlines an empty box with a shade of the window colour, which vanishes on a dark
    // window: the outline follows the text colour instead, the tick sits on the accent.
    const QPalette &pal = option->palette;
    // State_On wins over State_NoChange: a box that is on gets the tick, and the dash is drawn
    // only for a box that is not on.
    const bool on = option->state & State_On;
    const bool enabled = option->state & State_Enabled;
    // The inset leaves room for the 1.2 px outline, which reaches 0.6 px beyond the path. A 16 ×
    // 16 indicator gives a 13 × 13 box starting at 1.5.
    const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor outline = pal.color(QPalette::Text);
    outline.setAlphaF(enabled ? 0.6f : 0.3f);
    painter->setPen(QPen(on ? pal.color(QPalette::Highlight) : outline, 1.2));
    painter->setBrush(on ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->drawRoundedRect(box, 3, 3);
    if (on || (option->state & State_NoChange)) {
        QPainterPath tick;
        if (on) {
            // The points are fractions of the box, so the tick scales with the indicator. In the
            // 13 × 13 box above it runs from (4.36, 8.26) down to (6.96, 10.86) and up to (11.64,
            // 5.4).
            tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        } else {
            // The dash of the partly checked state spans the middle half of the box, from 4.75 to
            // 11.25 in the same example.
            tick.moveTo(box.left() + box.width() * 0.25, box.center().y());
            tick.lineTo(box.right() - box.width() * 0.25, box.center().y());
        }
        painter->setPen(QPen(on ? pal.color(QPalette::HighlightedText) : outline, 1.8, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        // Without this the brush set for the box would also fill the area enclosed by the open
        // tick path.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

} // namespace lumetra
