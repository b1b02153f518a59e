#pragma once
// Whether the space bar is held. Qt can query the modifier keys but not the space bar, so its
// presses and releases are watched application-wide (auto-repeat ignored) — the canvas need not
// have the focus, as with a keyboard query. Also tells when Shift, Alt or space go down or up,
// so that previews shaped by them redraw.

#include <QObject>

namespace lumetra {

class KeyState : public QObject {
    Q_OBJECT
public:
    // The one watcher, installed on the application at first use.
    static KeyState &instance();

    bool spaceHeld() const { return m_space; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState();
    bool m_space = false;
};

} // namespace lumetra
