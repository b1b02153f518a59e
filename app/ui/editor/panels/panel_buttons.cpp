/*
 * Creates the side panels' buttons and draws their look from the current accent. The two makers
 * store the icon and its pixel size as dynamic properties on the button, then call
 * restyleButton(), which reads them back. The same function can therefore redraw a button later
 * with nothing but its pointer. The colours are written into the icon and the style sheet as fixed
 * values, so a button follows a theme change only when restyleButton() is called on it again.
 */
#include "ui/editor/panels/panel_buttons.h"

#include "ui/theme/theme.h"

#include <QColor>

namespace lumetra {

namespace {
QString cssColor(Color c)
{
    const QColor q = toQColor(c);
    // Alpha is written from 0 to 255 like the other channels: half-transparent red gives
    // "rgba(255, 0, 0, 128)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(q.red()).arg(q.green()).arg(q.blue()).arg(q.alpha());
}
} // namespace

void restyleButton(QAbstractButton *button)
{
    const Accent &accent = currentAccent();
    // A button without these properties reads as 0 for both, so the properties must be set before
    // the first call.
    const auto icon = EditorIcon(button->property("editorIcon").toInt());
    const int size = button->property("iconPixels").toInt();
    QColor iconColor = toQColor(accent.text);
    // The state is read now: after a later setEnabled(), another call is needed to pick the other
    // colour.
    if (!button->isEnabled())
        iconColor = toQColor(accent.faint);
    button->setIcon(editorIcon(icon, iconColor, size));
    // In the tool button's sheet the hover rule comes after the checked one and wins at equal
    // weight, so a checked button under the pointer shows the hover colour.
    if (qobject_cast<QPushButton *>(button))
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid %1;"
                                             " border-radius: 8px; padding: 6px 12px; color: %2; }"
                                             "QPushButton:hover { background: %3; }")
                                  .arg(cssColor(accent.line), cssColor(accent.text), cssColor(accent.accentSoft)));
    else
        button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 6px;"
                                             " padding: 4px; }"
                                             "QToolButton:checked { background: %1; }"
                                             "QToolButton:hover { background: %2; }")
                                  .arg(cssColor(accent.accentSoft), cssColor(withAlpha(accent.text, 0.08))));
}

QPushButton *outlinedButton(EditorIcon icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("editorIcon", int(icon));
    button->setProperty("iconPixels", 18);
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    restyleButton(button);
    return button;
}

QToolButton *iconButton(EditorIcon icon, int iconSize, const QString &toolTip, QWidget *parent, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setProperty("editorIcon", int(icon));
    button->setProperty("iconPixels", iconSize);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    restyleButton(button);
    return button;
}

} // namespace lumetra
