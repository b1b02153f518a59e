#pragma once
// The band under the title bar: 34 high on the ribbon colour, holding the eight menus built from
// the command table. Items show their key in the label column without owning it (the key map
// binds it), and take their enabled state from the command when a menu is about to show and when
// the page asks after a controller notification.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace lumetra {

class EditorCommands;
struct EditorCommand;

// One entry of a menu: an item (a command identifier), a separator, or a submenu.
struct MenuNode {
    // recentFiles: the submenu of the recent files, whose items come from the settings.
    enum class Kind { item, separator, submenu, recentFiles } kind;
    QString id; // the command, for an item
    QString french, english; // the title, for a submenu or the recent files
    std::vector<MenuNode> children;
};

// The eight menus, in order, each a submenu node.
const std::vector<MenuNode> &menuBarLayout();

class EditorMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    // openRecent: what choosing a recent file does.
    EditorMenuBar(const EditorCommands &commands, std::function<void(const QString &)> openRecent, QWidget *parent);

    QMenuBar *menuBar() const { return m_bar; }
    // Every item showing that command (posterisation is in two menus).
    std::vector<QAction *> actionsOf(const QString &id) const;
    // The menu titled so in the current language, top level or submenu; nullptr when none is.
    QMenu *menuTitled(const QString &title) const;

    void refreshEnabled();
    // Labels in the interface language and icons in the theme's text colour.
    void refreshTexts();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Item {
        QAction *action;
        const EditorCommand *command;
    };
    struct Submenu {
        QMenu *menu;
        const MenuNode *node;
    };
    void fill(QMenu *menu, const MenuNode &node);
    void refreshEnabled(QMenu *menu);

    const EditorCommands &m_commands;
    std::function<void(const QString &)> m_openRecent;
    QMenuBar *m_bar;
    std::vector<Item> m_items;
    std::vector<Submenu> m_menus;
};

} // namespace lumetra
