#pragma once
// Colours a widget keeps from the theme on screen: its text or background is one colour of the
// shown accent, set again once each new theme or accent has finished showing. They are set as the
// widget's own style sheet, never as its palette: a palette set on a widget is put back to an
// older one whenever the application's style sheet changes, as it does with the theme and the
// accent, which left screens in the colours of the theme before.

#include "palette/accent.h"

class QWidget;

namespace lumetra {

using AccentRole = Color Accent::*;

// The widget's own text in that colour (not its children's), from now on.
void keepTextColor(QWidget *widget, AccentRole role);
// The widget's own background (not its children's) in that colour, from now on.
void keepBackground(QWidget *widget, AccentRole role);

} // namespace lumetra
