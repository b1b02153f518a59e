#include "ui/editor/editor_key_map.h"

#include "ui/editor/editor_commands.h"

#include <QShortcut>
#include <QWidget>

namespace lumetra {

namespace {

// Keys whose keypad twin would otherwise reach the same binding: the shortcut map retries a
// keypad key without its keypad flag when nothing matches it.
bool hasKeypadTwin(Qt::Key key)
{
    return key == Qt::Key_Delete || key == Qt::Key_Equal || key == Qt::Key_Minus || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

QShortcut *shortcut(const QKeySequence &key, QWidget *page)
{
    auto *s = new QShortcut(key, page);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    s->setAutoRepeat(true);
    return s;
}

} // namespace

EditorKeyMap::EditorKeyMap(const EditorCommands &commands, QWidget *page) : QObject(page)
{
    for (const EditorCommand &command : commands.all()) {
        if (command.key.isEmpty())
            continue;
        QShortcut *s = shortcut(command.key, page);
        connect(s, &QShortcut::activated, this, [&command] { command.action(); });
        const QKeyCombination combination = command.key[0];
        if (hasKeypadTwin(combination.key()))
            shortcut(QKeySequence(QKeyCombination(combination.keyboardModifiers() | Qt::KeypadModifier, combination.key())),
                     page);
    }
}

} // namespace lumetra
