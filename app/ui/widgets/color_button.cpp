/*
 * Paints the stored colour as a swatch and turns a click into a run of the colour dialog, handing
 * the pick to the callback while m_color changes through setColor() alone.
 */
#include "ui/widgets/color_button.h"

#include "ui/theme/editor_icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/color_dialog.h"

#include <QPainter>

namespace lumetra {

ColorButton::ColorButton(OptColor color, std::function<void(OptColor)> onChange, bool allowNone, QSize size,
                         QWidget *parent)
    : QAbstractButton(parent), m_color(color), m_onChange(std::move(onChange)), m_allowNone(allowNone)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &ColorButton::choose);
}

void ColorButton::setColor(OptColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ColorButton::choose()
{
    // With no colour set, the dialog starts from opaque white. An empty result means no answer and
    // is dropped, while a pick holding no colour is an answer and reaches the callback.
    const std::optional<ColorPick> pick = ColorDialog::ask(this, m_color.value_or(0xFFFFFFFF), m_allowNone);
    if (pick && m_onChange)
        m_onChange(pick->color);
}

void ColorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faint = toQColor(currentAccent().faint);
    // Inset by half a pixel so the 1-pixel outline fills whole pixels: a width of 34 gives edges
    // at 0.5 and 33.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(faint, 1));
    p.setBrush(m_color ? QBrush(toQColor(*m_color)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, 6, 6);
    if (!m_color)
        paintEditorIcon(p, box, EditorIcon::forbidden, faint, 16);
}

} // namespace lumetra
