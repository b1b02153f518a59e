#pragma once
// The root screen: the window's content. It follows the settings with a new theme (faded over
// 200 ms) and holds the home screen, which holds the shell.

#include <QString>
#include <QWidget>
#include <optional>

namespace lumetra {

class ThemeAnimator;

class LumetraApp : public QWidget {
    Q_OBJECT
public:
    // home is the home screen (the shell, possibly wrapped); the app takes it as its only child.
    LumetraApp(std::optional<QString> initialPath, QWidget *home, QWidget *parent = nullptr);

    const std::optional<QString> &initialPath() const { return m_initialPath; }
    QWidget *home() const { return m_home; }
    ThemeAnimator *themeAnimator() const { return m_theme; }

private:
    std::optional<QString> m_initialPath;
    QWidget *m_home;
    ThemeAnimator *m_theme;
};

} // namespace lumetra
