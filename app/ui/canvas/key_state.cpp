/*
 * Filters the application's events to track the space bar and signal key changes that affect
 * previews. The first call to instance must come after the application object exists, since the
 * constructor installs the filter on it.
 */
#include "ui/canvas/key_state.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace lumetra {

KeyState &KeyState::instance()
{
    static KeyState *state = new KeyState; // lives with the application, which owns it
    return *state;
}

KeyState::KeyState() : QObject(QCoreApplication::instance())
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Repeats while a key is held change nothing, so they emit no signal.
        if (key->isAutoRepeat())
            break;
        const bool down = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Space) {
            // One key event can pass this filter several times on its way through parent widgets;
            // comparing first signals a change once.
            if (m_space != down) {
                m_space = down;
                emit changed();
            }
        } else if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Alt) {
            emit changed();
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A release while another application has the keyboard never reaches us.
        if (m_space) {
            m_space = false;
            emit changed();
        }
        break;
    default:
        break;
    }
    // The event is observed, not consumed: it still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace lumetra
