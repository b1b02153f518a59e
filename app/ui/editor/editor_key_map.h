#pragma once
// The page's keys, one always-enabled shortcut per command that has a key. They fire whatever the
// menus' enabled states (the operations do nothing where they cannot apply), only with exactly
// their modifiers, again on auto-repeat, and only while the focus is inside the page; a focused
// text field keeps the keys it types and edits with. Keypad Enter, Delete, digits, = and - are
// not the keys bound: they are claimed and do nothing.

#include <QObject>

class QWidget;

namespace lumetra {

class EditorCommands;

class EditorKeyMap : public QObject {
    Q_OBJECT
public:
    EditorKeyMap(const EditorCommands &commands, QWidget *page);
};

} // namespace lumetra
