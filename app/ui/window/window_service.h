#pragma once
// The application's one top-level window, driven as a service: every screen that needs to move,
// maximise or close the window asks here, and observers hear about maximise, unmaximise, restore and
// prevented close requests. Sizes are logical pixels (Qt converts them with the pixel ratio).

#include "ui/window/edge_resizer.h"
#include "ui/window/window_options.h"

#include <QObject>
#include <QPointer>
#include <QRect>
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

    // Where a window of the wanted size goes in an available area: the size bounded by the area
    // (never below the minimum unless the area is smaller), centred.
    static QRect placedWithin(const QRect &available, QSize wanted, QSize minimum);

    // Applies the options in order, then runs the callback (the window stays hidden until show).
    // The size is bounded by the screen's available area, so the title bar is always reachable.
    void waitUntilReadyToShow(const WindowOptions &options, const std::function<void()> &ready);

    void show();
    void maximize();
    void unmaximize();
    void minimize();
    bool isMaximized() const;
    QSize size() const;
    // Lays the window's contents out and paints them again, without touching its geometry (a
    // resize of a maximised window makes an X11 manager drop the maximised state).
    void relayout();
    // The system moves the window with the pointer until the button is released; not in full screen.
    void startDragging();
    bool isFullScreen() const;
    // Full screen covers the whole screen, whatever the state before; leaving it brings back that
    // state exactly (maximised or not, position and size).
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
    QRect availableArea() const;
    // After the manager restores a window, keeps it reachable on the screen it is on.
    void keepReachable();
    void rememberNormalGeometry();

    QPointer<QWidget> m_window;
    QPointer<EdgeResizer> m_resizer;
    bool m_preventClose = false;
    bool m_wasMaximized = false;
    bool m_wasMinimized = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    QRect m_normalGeometry; // the last geometry seen in the plain state
    QRect m_geometryBeforeFullScreen;
    QSize m_minimumSize;
    std::vector<WindowListener *> m_listeners;
};

} // namespace lumetra
