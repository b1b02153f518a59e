#include "ui/editor/editor_key_map.h"

#include "ui/editor/editor_commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace lumetra {

namespace {

// Keys whose keypad twin is not bound. Shortcut matching cannot keep them apart: it retries a
// keypad key without its keypad flag, and the X11 key mapper offers the plain key among a keypad
// key's possible keys.
bool hasKeypadTwin(int key)
{
    return key == Qt::Key_Delete || key == Qt::Key_Enter || key == Qt::Key_Equal || key == Qt::Key_Minus ||
           (key >= Qt::Key_0 && key <= Qt::Key_9);
}

QShortcut *shortcut(const QKeySequence &key, QWidget *page)
{
    auto *s = new QShortcut(key, page);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    s->setAutoRepeat(true);
    return s;
}

} // namespace

EditorKeyMap::EditorKeyMap(const EditorCommands &commands, QWidget *page) : QObject(page), m_page(page)
{
    for (const EditorCommand &command : commands.all()) {
        for (const QKeySequence &key : {command.key, command.otherKey})
            if (!key.isEmpty())
                connect(shortcut(key, page), &QShortcut::activated, this, [&command] { command.action(); });
    }
    // Before any shortcut is matched, the focused widget is asked whether it takes the key itself.
    qApp->installEventFilter(this);
}

bool EditorKeyMap::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if ((key->modifiers() & Qt::KeypadModifier) && hasKeypadTwin(key->key()) && widget &&
            (widget == m_page || m_page->isAncestorOf(widget))) {
            event->accept(); // the widget's own key: no shortcut fires
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumetra
