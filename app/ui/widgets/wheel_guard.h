#pragma once
// The usual desktop rule for controls inside a scrolled panel: a wheel turned over a control that
// does not have the keyboard focus scrolls the panel instead of changing the control.

class QWidget;

namespace lumetra {

// From now on the widget takes the wheel only while it has the focus (a click or Tab gives it;
// the wheel never does). Other wheels go on to the widgets around it.
void takeWheelOnlyWithFocus(QWidget *widget);

} // namespace lumetra
