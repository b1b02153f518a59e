/*
 * Copies the user's light or dark app setting onto a window's title bar through the desktop window
 * manager. followSystemTitleBarTheme applies it once, then installs an event filter that applies
 * it again on each colour change message for that window. Outside Windows both functions are
 * empty.
 */
#include "platform/window_theme.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#endif

namespace lumetra::platform {

#ifdef Q_OS_WIN
namespace {
constexpr DWORD kImmersiveDarkMode = 20; // the documented attribute number on current systems
}

void applySystemTitleBarTheme(QWidget *window)
{
    if (!window)
        return;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return;
    // The setting says whether apps use the light theme, so 0 means dark.
    const BOOL dark = value == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kImmersiveDarkMode, &dark, sizeof(dark));
}

namespace {
// Outlives its window: the QPointer turns null when the widget is destroyed, and the filter then
// ignores messages.
class ColorizationWatcher : public QAbstractNativeEventFilter {
public:
    explicit ColorizationWatcher(QWidget *window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        // The null test must come before winId, and the handle comparison skips messages sent to
        // other windows.
        if (m_window && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && msg->hwnd == reinterpret_cast<HWND>(m_window->winId()))
            applySystemTitleBarTheme(m_window);
        // False lets the message continue to Qt and the window.
        return false;
    }

private:
    QPointer<QWidget> m_window;
};
} // namespace

void followSystemTitleBarTheme(QWidget *window)
{
    applySystemTitleBarTheme(window);
    // Needs an existing application object; each call adds another filter.
    QCoreApplication::instance()->installNativeEventFilter(new ColorizationWatcher(window)); // lives with the process
}
#else
void applySystemTitleBarTheme(QWidget *) {}
void followSystemTitleBarTheme(QWidget *) {}
#endif

} // namespace lumetra::platform
