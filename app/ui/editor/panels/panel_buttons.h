#pragma once
// The buttons of the side panels: outlined text buttons with an icon, and square icon buttons
// that can show an "on" state with the soft accent background. Their colours follow the theme.

#include "ui/theme/editor_icons.h"

#include <QPushButton>
#include <QToolButton>

namespace lumetra {

QPushButton *outlinedButton(EditorIcon icon, const QString &text, QWidget *parent);
// A square icon button; with checkable set it shows its checked state with accentSoft.
QToolButton *iconButton(EditorIcon icon, int iconSize, const QString &toolTip, QWidget *parent, bool checkable = false);
// Redraws the icons and borders in the current theme (the settings changed).
void restyleButton(QAbstractButton *button);

} // namespace lumetra
