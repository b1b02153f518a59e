#pragma once
// The application's one top-level window, driven as a service: every screen that needs to move,
// maximise or close the window asks here, and observers hear about maximise, unmaximise, restore and
// prevented close requests. Sizes are logical pixels (Qt converts them with the pixel ratio).

#include "ui/window/edge_resizer.h"
#include "ui/window/window_options.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

namespace lumetra {

class WindowListener;

class WindowService : public QObject {
    Q_OBJECT
public:
    // One window per process, like the system service it stands for.
    static WindowService &instance();

    // Takes charge of the window (replacing any previous one). Called once at start, before any
    // other operation; tests call it again with their own window.
    void initialise(QWidget *window);
    QWidget *window() const { return m_window; }

    // Applies the options in order, then runs the callback (the window stays hidden until show).
    void waitUntilReadyToShow(const WindowOptions &options, const std::function<void()> &ready);

    void show();
    void maximize();
    void unmaximize();
    void minimize();
    bool isMaximized() const;
    QSize size() const;
    void setSize(QSize size);
    // The system moves the window with the pointer until the button is released; not in full screen.
    void startDragging();
    bool isFullScreen() const;
    void setFullScreen(bool on);
    // From then on a close request leaves the window open and raises the close event.
    void setPreventClose(bool prevent);
    bool isPreventClose() const { return m_preventClose; }
    // A close request, handled as the prevent-close flag says.
    void close();
    void hide();

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowService() = default;
    template <typename F> void notify(F event);

    QPointer<QWidget> m_window;
    QPointer<EdgeResizer> m_resizer;
    bool m_preventClose = false;
    bool m_wasMaximized = false;
    bool m_wasMinimized = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    std::vector<WindowListener *> m_listeners;
};

} // namespace lumetra
