#pragma once
// Tells the first press of a key from the presses a held key repeats. Qt marks repeats itself only
// when it sees the repeat's release and press together; an X server may send presses alone (with
// detectable auto-repeat), or a release whose press has not arrived yet, and both come unmarked.
// So the keys still down are remembered, and a press stamped with the very time of the same key's
// release is a repeat too (a person cannot lift and press a key within the same millisecond).

#include <QKeyEvent>
#include <QSet>

namespace lumetra {

class HeldKeys {
public:
    // True for a press of a key that was up.
    bool press(const QKeyEvent &event)
    {
        if (event.isAutoRepeat() || m_down.contains(event.key()))
            return false;
        m_down.insert(event.key());
        const bool repeatPair = event.timestamp() != 0 && event.key() == m_lastReleased && event.timestamp() == m_releasedAt;
        return !repeatPair;
    }
    void release(const QKeyEvent &event)
    {
        if (event.isAutoRepeat())
            return;
        m_down.remove(event.key());
        m_lastReleased = event.key();
        m_releasedAt = event.timestamp();
    }
    // The releases go elsewhere once the focus has left.
    void clear()
    {
        m_down.clear();
        m_lastReleased = 0;
    }

private:
    QSet<int> m_down;
    int m_lastReleased = 0;
    quint64 m_releasedAt = 0; // window-system time; 0 for events made by the program
};

} // namespace lumetra
