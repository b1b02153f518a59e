#pragma once
// Minimise, maximise/restore and close, following the window's maximise, unmaximise and restore
// events.

#include "ui/window/window_listener.h"

#include <QWidget>

namespace lumetra {

class CaptionButton;

class WindowButtons : public QWidget, public WindowListener {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget *parent = nullptr);
    ~WindowButtons() override;

    bool maximized() const { return m_maximized; }
    CaptionButton *minimizeButton() const { return m_minimize; }
    CaptionButton *maximizeButton() const { return m_maximize; }
    CaptionButton *closeButton() const { return m_close; }

    void onWindowMaximize() override;
    void onWindowUnmaximize() override;
    void onWindowRestore() override;

private:
    void rebuild();
    // After a restore the window is laid out and painted again; its geometry is left alone, since
    // resizing a maximised window makes an X11 manager drop the maximised state.
    void repaintWindow();

    bool m_maximized = false;
    CaptionButton *m_minimize;
    CaptionButton *m_maximize;
    CaptionButton *m_close;
};

} // namespace lumetra
