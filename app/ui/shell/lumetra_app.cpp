/*
 * Fills itself with the home widget and keeps the theme in step with the settings.
 */
#include "ui/shell/lumetra_app.h"

#include "settings/settings.h"
#include "ui/theme/theme.h"
#include "ui/theme/theme_animator.h"

#include <QVBoxLayout>

namespace lumetra {

LumetraApp::LumetraApp(std::optional<QString> initialPath, QWidget *home, QWidget *parent)
    : QWidget(parent), m_initialPath(std::move(initialPath)), m_home(home), m_theme(new ThemeAnimator(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_home);
    // Applied directly rather than animated, so the first display does not fade in from another
    // theme.
    m_theme->apply(currentTheme());
    connect(&Settings::instance(), &Settings::changed, this, [this] { m_theme->animateTo(currentTheme()); });
}

} // namespace lumetra
