/*
 * Passes clicks on the three caption buttons to the WindowService and learns the outcome from its
 * listener events. A click doesn't change m_maximized; the maximise and unmaximise events do, and
 * rebuild() then derives the glyph and tooltips from it. A settings change runs the same rebuild()
 * to translate the tooltips.
 */
#include "ui/title_bar/window_buttons.h"

#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/title_bar/caption_button.h"
#include "ui/window/window_service.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace lumetra {

WindowButtons::WindowButtons(QWidget *parent) : QWidget(parent)
{
    WindowService &window = WindowService::instance();
    m_minimize = new CaptionButton(CaptionGlyph::minimize, false, [] { WindowService::instance().minimize(); }, this);
    // Acts on the window's state as it is now, which the glyph shows.
    m_maximize = new CaptionButton(CaptionGlyph::maximize, false, [] {
        WindowService &window = WindowService::instance();
        if (window.isMaximized())
            window.unmaximize();
        else
            window.maximize();
    }, this);
    m_close = new CaptionButton(CaptionGlyph::close, true, [] { WindowService::instance().close(); }, this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);

    // Registered once the buttons exist, since an event leads to rebuild(), which uses them. The
    // state is then read directly, because the window may already be maximised.
    window.addListener(this);
    m_maximized = window.isMaximized();
    rebuild();
    connect(&Settings::instance(), &Settings::changed, this, &WindowButtons::rebuild);
}

// Takes the widget off the service's list so that no event reaches a destroyed listener.
WindowButtons::~WindowButtons() { WindowService::instance().removeListener(this); }

void WindowButtons::rebuild()
{
    m_minimize->setToolTip(lumetra::localized(QStringLiteral("Réduire"), QStringLiteral("Minimize")));
    m_maximize->setGlyph(m_maximized ? CaptionGlyph::restore : CaptionGlyph::maximize);
    m_maximize->setToolTip(m_maximized ? lumetra::localized(QStringLiteral("Restaurer"), QStringLiteral("Restore"))
                                       : lumetra::localized(QStringLiteral("Agrandir"), QStringLiteral("Maximize")));
    m_close->setToolTip(lumetra::localized(QStringLiteral("Fermer"), QStringLiteral("Close")));
}

void WindowButtons::onWindowMaximize()
{
    m_maximized = true;
    rebuild();
}

void WindowButtons::onWindowUnmaximize()
{
    m_maximized = false;
    rebuild();
    repaintWindow();
}

void WindowButtons::onWindowRestore()
{
    // A window that comes back still maximised needs nothing here; m_maximized is left as it was.
    if (!WindowService::instance().isMaximized())
        repaintWindow();
}

void WindowButtons::repaintWindow()
{
    // Waits 50 ms before the new layout; with this as context, the call is dropped if the widget
    // is destroyed first.
    QTimer::singleShot(50, this, [] { WindowService::instance().relayout(); });
}

} // namespace lumetra
