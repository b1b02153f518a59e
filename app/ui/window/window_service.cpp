#include "ui/window/window_service.h"

#include "ui/window/edge_resizer.h"
#include "ui/window/window_listener.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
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
    delete m_resizer;
    m_resizer = nullptr;
    m_window = window;
    m_preventClose = false;
    if (!window)
        return;
    window->installEventFilter(this);
    m_wasMaximized = window->isMaximized();
    m_wasMinimized = window->isMinimized();
}

void WindowService::waitUntilReadyToShow(const WindowOptions &options, const std::function<void()> &ready)
{
    if (!m_window)
        return;
    if (options.hideSystemTitleBar) {
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (!m_resizer)
            m_resizer = new EdgeResizer(m_window);
    }
    m_window->setWindowState(m_window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    m_window->resize(options.size);
    if (options.center) {
        QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            m_window->move(area.center() - QPoint(options.size.width() / 2, options.size.height() / 2));
        }
    }
    m_window->setMinimumSize(options.minimumSize);
    m_window->setWindowTitle(options.title);
    if (ready)
        ready();
}

void WindowService::show()
{
    if (!m_window)
        return;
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

void WindowService::setSize(QSize size)
{
    if (m_window)
        m_window->resize(size);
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
    if (!m_window || on == isFullScreen())
        return;
    if (on) {
        m_stateBeforeFullScreen = m_window->windowState() & ~Qt::WindowFullScreen;
        m_window->setWindowState(m_stateBeforeFullScreen | Qt::WindowFullScreen);
    } else {
        m_window->setWindowState(m_stateBeforeFullScreen);
    }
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
    for (WindowListener *listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            (listener->*event)();
}

bool WindowService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        notify(&WindowListener::onWindowClose);
        return true;
    }
    if (event->type() == QEvent::WindowStateChange) {
        const bool maximized = m_window->isMaximized();
        const bool minimized = m_window->isMinimized();
        if (m_wasMinimized && !minimized)
            notify(&WindowListener::onWindowRestore);
        if (maximized && !m_wasMaximized)
            notify(&WindowListener::onWindowMaximize);
        else if (!maximized && m_wasMaximized && !minimized)
            notify(&WindowListener::onWindowUnmaximize);
        m_wasMaximized = maximized;
        m_wasMinimized = minimized;
    }
    return false;
}

} // namespace lumetra
