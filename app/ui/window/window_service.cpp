/*
 * Places, shows and changes the state of one top-level widget and tells listeners what happened to
 * it. Before initialise, and after the widget is destroyed, m_window is null and the window
 * operations do nothing or return empty values. waitUntilReadyToShow prepares the window and show
 * brings it up. Calls such as maximize just request a state; listeners are told from eventFilter
 * when the change arrives, which also covers changes made by the user or the system. The filter
 * records the last plain geometry too, for leaving full screen.
 */
#include "ui/window/window_service.h"

#include "ui/window/edge_resizer.h"
#include "ui/window/window_listener.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace lumetra {

WindowService &WindowService::instance()
{
    static WindowService *service = new WindowService; // lives as long as the process
    return *service;
}

void WindowService::initialise(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    // The resizer is a child of its window, so it may already be gone; the QPointer is then null
    // and the delete does nothing.
    delete m_resizer;
    m_resizer = nullptr;
    m_window = window;
    m_preventClose = false;
    if (!window)
        return;
    window->installEventFilter(this);
    // Starting from the actual state keeps a window that is already maximised from being announced
    // as a change.
    m_wasMaximized = window->isMaximized();
    m_wasMinimized = window->isMinimized();
}

QRect WindowService::placedWithin(const QRect &available, QSize wanted, QSize minimum)
{
    // In an area of 1920 x 1040, a wanted 1400 x 880 fits and lands 260 from the left and 80 from
    // the top. In 1000 x 600 both the wanted size and a minimum of 1100 x 680 shrink to the area.
    const QSize size = wanted.boundedTo(available.size()).expandedTo(minimum.boundedTo(available.size()));
    const QPoint topLeft(available.x() + (available.width() - size.width()) / 2,
                         available.y() + (available.height() - size.height()) / 2);
    return {topLeft, size};
}

QRect WindowService::availableArea() const
{
    QScreen *screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WindowService::waitUntilReadyToShow(const WindowOptions &options, const std::function<void()> &ready)
{
    if (!m_window)
        return;
    if (options.hideSystemTitleBar) {
        // The flag comes first because the EdgeResizer constructor forces the native window into
        // existence and watches that very QWindow.
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (!m_resizer)
            m_resizer = new EdgeResizer(m_window);
    }
    m_window->setWindowState(m_window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    m_minimumSize = options.minimumSize;
    const QRect area = availableArea();
    const QRect placed = area.isValid() ? placedWithin(area, options.size, options.minimumSize) : QRect(QPoint(), options.size);
    m_window->resize(placed.size());
    if (options.center && area.isValid())
        m_window->move(placed.topLeft());
    // An unbounded minimum would push the window back beyond a small screen.
    m_window->setMinimumSize(area.isValid() ? options.minimumSize.boundedTo(area.size()) : options.minimumSize);
    m_window->setWindowTitle(options.title);
    // rememberNormalGeometry skips hidden windows, so the first value is stored here.
    m_normalGeometry = m_window->geometry();
    if (ready)
        ready();
}

void WindowService::show()
{
    if (!m_window)
        return;
    // Just the minimised flag is cleared, so a maximised window comes back maximised.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowService::maximize()
{
    if (m_window)
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void WindowService::unmaximize()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
}

void WindowService::minimize()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
}

bool WindowService::isMaximized() const { return m_window && m_window->isMaximized(); }

QSize WindowService::size() const { return m_window ? m_window->size() : QSize(); }

void WindowService::relayout()
{
    if (!m_window)
        return;
    if (QLayout *layout = m_window->layout())
        layout->activate();
    m_window->update();
}

void WindowService::startDragging()
{
    if (!m_window || isFullScreen())
        return;
    if (QWindow *handle = m_window->windowHandle())
        handle->startSystemMove();
}

bool WindowService::isFullScreen() const { return m_window && m_window->isFullScreen(); }

void WindowService::setFullScreen(bool on)
{
    // A repeated request stops here; otherwise a second "on" would overwrite the saved state with
    // the full-screen one.
    if (!m_window || on == isFullScreen())
        return;
    if (on) {
        m_stateBeforeFullScreen = m_window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized);
        // For a maximised window the current geometry is the maximised one, so the last plain
        // geometry is preferred.
        m_geometryBeforeFullScreen = m_normalGeometry.isValid() ? m_normalGeometry : m_window->geometry();
        // Full screen alone: kept together with the maximised state, a manager may leave its
        // panels above the window.
        m_window->setWindowState(Qt::WindowFullScreen);
        return;
    }
    if (m_stateBeforeFullScreen & Qt::WindowMaximized) {
        m_window->setWindowState(Qt::WindowMaximized);
        return;
    }
    // The plain state comes first, so that the saved geometry applies to the normal window and not
    // to the full-screen one.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->setGeometry(m_geometryBeforeFullScreen);
}

void WindowService::setPreventClose(bool prevent) { m_preventClose = prevent; }

void WindowService::close()
{
    if (m_window)
        m_window->close();
}

void WindowService::hide()
{
    if (m_window)
        m_window->hide();
}

void WindowService::addListener(WindowListener *listener)
{
    // Adding a listener twice has no effect. The list holds plain pointers and owns none of them,
    // so a listener must be removed before it is destroyed.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void WindowService::removeListener(WindowListener *listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <typename F> void WindowService::notify(F event)
{
    // A listener may remove itself (or another) while being told.
    const std::vector<WindowListener *> listeners = m_listeners;
    // The loop walks the copy, so a listener added during the round first hears the next event.
    for (WindowListener *listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            (listener->*event)();
}

void WindowService::rememberNormalGeometry()
{
    if (m_window && m_window->isVisible() &&
        !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        m_normalGeometry = m_window->geometry();
}

void WindowService::keepReachable()
{
    // The manager applies its own restored geometry a moment after the state changes: check once
    // it has, and again a little later.
    for (int delay : {0, 250})
        QTimer::singleShot(delay, m_window, [this] {
            // The window may have been minimised or maximised again within the delay, or
            // destroyed.
            if (!m_window || m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
                return;
            const QRect area = availableArea();
            // The frame counts as well: a window partly outside the area is centred again, and
            // shrunk if it is too large.
            if (area.isValid() && !area.contains(m_window->frameGeometry()))
                m_window->setGeometry(placedWithin(area, m_window->size(), m_minimumSize));
        });
}

bool WindowService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // With the flag on, the window never sees the close event. setPreventClose(false) has to
        // come before a close that is meant to go through.
        if (!m_preventClose)
            break;
        event->ignore();
        notify(&WindowListener::onWindowClose);
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        rememberNormalGeometry();
        break;
    case QEvent::WindowStateChange: {
        const bool maximized = m_window->isMaximized();
        const bool minimized = m_window->isMinimized();
        // Each notice marks a difference from the previous state. A minimised plain window that is
        // maximised directly reports restore first, then maximise.
        if (m_wasMinimized && !minimized)
            notify(&WindowListener::onWindowRestore);
        if (maximized && !m_wasMaximized) {
            notify(&WindowListener::onWindowMaximize);
        } else if (!maximized && m_wasMaximized && !minimized) {
            // Minimising a maximised window does not count as leaving the maximised state, hence
            // the test for minimized.
            notify(&WindowListener::onWindowUnmaximize);
            keepReachable();
        }
        m_wasMaximized = maximized;
        m_wasMinimized = minimized;
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace lumetra
