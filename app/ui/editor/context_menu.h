#pragma once
// The canvas's context menu (clipboard, selection and layer commands) and the layer rows' menu,
// both from the command table: the same entries wherever the click lands, enabled as the
// controller is when it opens. The chosen entry runs once the menu has closed.

#include <QPoint>
#include <QStringList>

class QMenu;
class QWidget;

namespace lumetra {

class EditorCommands;

// The entries' command identifiers in order; an empty one is a separator.
const QStringList &contextMenuLayout();
// The menu of a row of the layers panel: the layer commands that apply to the layer clicked.
const QStringList &layerRowMenuLayout();

// The menu with the enabled states of this moment; the caller owns it.
QMenu *buildContextMenu(const EditorCommands &commands, const QStringList &layout, QWidget *parent);

// Shows the menu at the screen position, waits for it to close, then runs the chosen entry.
void showContextMenu(const EditorCommands &commands, const QStringList &layout, QWidget *parent, QPoint globalPosition);

} // namespace lumetra
