/*
 * Turns a fixed tree of menu nodes into Qt menus and keeps them in step with the command table.
 * The tree holds only structure, identifiers and menu titles; labels, icons, ticks and enabled
 * states come from the commands. Building creates menus and actions without text and records each
 * beside its node or command, and the refresh methods then walk those records. Texts are refreshed
 * when the settings change, enabled states each time a menu opens.
 */
#include "ui/editor/editor_menu_bar.h"

#include "render/filters/filter_registry.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/recent_files_menu.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace lumetra {

namespace {

// Only the identifier is kept, so the node needs no text: fill() looks the command up and
// refreshTexts() writes its label.
MenuNode item(const char *id) { return {MenuNode::Kind::item, QLatin1String(id), {}, {}, {}}; }
MenuNode separator() { return {MenuNode::Kind::separator, {}, {}, {}, {}}; }
MenuNode submenu(const QString &fr, const QString &en, std::vector<MenuNode> children)
{
    return {MenuNode::Kind::submenu, {}, fr, en, std::move(children)};
}
using filters::FilterGroup;

// The items of a group of filters, in the order the filter table ranks them.
void addFilters(std::vector<MenuNode> &children, FilterGroup group)
{
    for (const filters::FilterEntry *filter : filters::filtersIn(group))
        children.push_back({MenuNode::Kind::item, filterCommandId(QLatin1String(filter->key)), {}, {}, {}});
}
// For a submenu that holds one group and nothing else; adjustMenu() calls addFilters() itself
// because it puts two groups in one list.
std::vector<MenuNode> filterItems(FilterGroup group)
{
    std::vector<MenuNode> children;
    addFilters(children, group);
    return children;
}

std::vector<MenuNode> adjustMenu()
{
    std::vector<MenuNode> children{item("adjust.gamma"), item("adjust.bake"), separator()};
    addFilters(children, FilterGroup::tones);
    children.push_back(separator());
    addFilters(children, FilterGroup::colours);
    return children;
}

std::vector<MenuNode> layout()
{
    return {
        submenu("Fichier", "File",
                {item("file.new"), item("file.open"),
                 {MenuNode::Kind::recentFiles, {}, QStringLiteral("Fichiers récents"), QStringLiteral("Open recent"), {}},
                 item("file.openInViewer"), item("file.addImage"), separator(),
                 item("file.save"), item("file.saveProject"),
                 item("file.saveProjectWithoutHistory"), separator(), item("file.quit")}),
        submenu("Édition", "Edit",
                {item("edit.undo"), item("edit.redo"), item("edit.history"), item("edit.repeatFilter"), separator(), item("edit.cut"),
                 item("edit.copy"), item("edit.copyMerged"), item("edit.paste"), item("edit.clear"), separator(),
                 item("edit.strokeFill"), item("edit.fill"), separator(), item("edit.flipSelectionH"),
                 item("edit.flipSelectionV")}),
        submenu("Image", "Image",
                {item("image.size"), item("image.canvasSize"),
                 submenu("Transformation", "Transform",
                         {item("image.rotateCw"), item("image.rotateCcw"), item("image.rotate180"), item("image.flipH"),
                          item("image.flipV")}),
                 separator(), item("image.crop"), item("image.autoCrop"), item("image.frame"), item("image.background")}),
        submenu("Calque", "Layer",
                {item("layer.new"), item("layer.text"), item("layer.duplicate"), item("layer.delete"), item("layer.rename"),
                 item("layer.options"), item("layer.rasterize"), separator(),
                 submenu("Transformation", "Transform",
                         {item("layer.rotateCw"), item("layer.rotateCcw"), item("layer.flipH"), item("layer.flipV")}),
                 item("layer.center"), item("layer.fit"),
                 submenu("Ordre", "Arrange",
                         {item("layer.toFront"), item("layer.forward"), item("layer.backward"), item("layer.toBack")}),
                 separator(), item("layer.mergeDown"), item("layer.flatten")}),
        submenu("Sélection", "Select",
                {item("select.all"), item("select.none"), item("select.invert"), item("select.layer"), separator(),
                 item("select.grow"), item("select.shrink"), separator(), item("select.rect"), item("select.ellipse"),
                 item("select.lasso"), item("select.polygon"), item("select.wand")}),
        submenu("Réglage", "Adjust", adjustMenu()),
        submenu("Filtre", "Filter",
                {submenu("Atténuation", "Blur", filterItems(FilterGroup::blur)),
                 submenu("Netteté", "Sharpen", filterItems(FilterGroup::sharpen)),
                 submenu("Bruit", "Noise", filterItems(FilterGroup::noise)),
                 submenu("Relief et contours", "Emboss and edges", filterItems(FilterGroup::embossAndEdges)),
                 submenu("Artistique", "Artistic", filterItems(FilterGroup::artistic)),
                 submenu("Pixelisation", "Pixelate", filterItems(FilterGroup::pixelate)),
                 submenu("Effet d'optique", "Optical effects", filterItems(FilterGroup::optics))}),
        submenu("Affichage", "View",
                {item("view.zoomIn"), item("view.zoomOut"), item("view.fit"), item("view.actualSize"),
                 item("view.pixelGrid"), separator(), item("view.sideBar"), item("view.viewer")}),
    };
}

} // namespace

// Built at the first call and kept until the program ends. The bar stores pointers to these nodes,
// so the tree must stay where it is and unchanged.
const std::vector<MenuNode> &menuBarLayout()
{
    static const std::vector<MenuNode> menus = layout();
    return menus;
}

// fill() leaves titles and labels empty, so both refreshes have to come after the loop. The
// actions refer to rows of the command table, which therefore has to outlive the bar.
EditorMenuBar::EditorMenuBar(const EditorCommands &commands, std::function<void(const QString &)> openRecent,
                             QWidget *parent)
    : QWidget(parent), m_commands(commands), m_openRecent(std::move(openRecent)), m_bar(new QMenuBar(this))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // On macOS Qt would otherwise move the menus to the system's bar at the top of the screen and
    // leave this row empty.
    m_bar->setNativeMenuBar(false);
    // A transparent bar lets the ribbon colour painted by paintEvent() show behind the titles.
    m_bar->setStyleSheet(QStringLiteral("QMenuBar { background: transparent; border: none; }"));
    for (const MenuNode &node : menuBarLayout()) {
        QMenu *menu = m_bar->addMenu(QString());
        fill(menu, node);
    }
    refreshTexts();
    refreshEnabled();
    connect(&Settings::instance(), &Settings::changed, this, &EditorMenuBar::refreshTexts);
}

// Calls itself for each submenu, so a nested menu gets its own record and its own refresh on
// opening. A menu is recorded before its children, which puts m_menus in reading order;
// menuTitled() depends on that.
void EditorMenuBar::fill(QMenu *menu, const MenuNode &node)
{
    m_menus.push_back({menu, &node});
    // Enabled states as the controller is when the menu opens, whatever happened since.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { refreshEnabled(menu); });
    for (const MenuNode &child : node.children) {
        switch (child.kind) {
        case MenuNode::Kind::separator:
            menu->addSeparator();
            break;
        case MenuNode::Kind::submenu:
            fill(menu->addMenu(QString()), child);
            break;
        case MenuNode::Kind::recentFiles: {
            // This menu does not go through fill(), and is recorded only so that its title follows
            // the language. The callback may be empty, in which case choosing a file does nothing.
            auto *recent = new RecentFilesMenu([this](const QString &path) { if (m_openRecent) m_openRecent(path); }, menu);
            menu->addMenu(recent);
            m_menus.push_back({recent, &child});
            break;
        }
        case MenuNode::Kind::item: {
            const EditorCommand &command = m_commands.at(child.id);
            // The menu becomes the action's parent, which is how refreshEnabled(menu) later tells
            // its own items from the others.
            QAction *action = menu->addAction(QString());
            // Only a command with a checked test can show a tick. Qt flips the tick itself on a
            // click, and the refresh methods then set it from what the command reports.
            action->setCheckable(bool(command.checked));
            connect(action, &QAction::triggered, this, [&command] { command.action(); });
            m_items.push_back({action, &command});
            break;
        }
        }
    }
}

// An identifier may stand in several menus, hence a list. An unknown one gives an empty list,
// where at() would throw.
std::vector<QAction *> EditorMenuBar::actionsOf(const QString &id) const
{
    std::vector<QAction *> found;
    for (const Item &item : m_items)
        if (item.command->id == id)
            found.push_back(item.action);
    return found;
}

// Compares with the title in the language now shown, and gives null when none matches. Titles can
// repeat: "Transformation" stands under both Image and Calque, and the one under Image is found
// because it was recorded first.
QMenu *EditorMenuBar::menuTitled(const QString &title) const
{
    for (const Submenu &submenu : m_menus)
        if (submenu.menu->title() == title)
            return submenu.menu;
    return nullptr;
}

void EditorMenuBar::refreshEnabled()
{
    for (const Item &item : m_items)
        item.action->setEnabled(item.command->isEnabled());
}

// Touches only the items directly in this menu, since a submenu refreshes its own when it opens.
// It also sets the ticks, which the version for all items leaves alone.
void EditorMenuBar::refreshEnabled(QMenu *menu)
{
    for (const Item &item : m_items)
        if (item.action->parent() == menu) {
            item.action->setEnabled(item.command->isEnabled());
            if (item.command->checked)
                item.action->setChecked(item.command->checked());
        }
}

void EditorMenuBar::refreshTexts()
{
    // Read at each refresh, so icons are drawn again in the text colour of the current accent.
    const QColor iconColor = toQColor(currentAccent().text);
    for (const Submenu &submenu : m_menus)
        submenu.menu->setTitle(localized(submenu.node->french, submenu.node->english));
    for (const Item &item : m_items) {
        const EditorCommand &command = *item.command;
        QString text = command.label();
        // Qt shows what follows a tab in the shortcut column, as in "New…", tab, "Ctrl+N". The
        // action itself gets no shortcut: the key is bound by EditorKeyMap, and binding it here
        // too would make it ambiguous.
        if (!command.key.isEmpty())
            text += QLatin1Char('\t') + shortcutText(command.key);
        item.action->setText(text);
        item.action->setIcon(command.icon ? editorIcon(*command.icon, iconColor, 18) : QIcon());
        if (command.checked)
            item.action->setChecked(command.checked()); // a setting it shows may have just changed
    }
}

void EditorMenuBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), toQColor(currentAccent().ribbon));
}

} // namespace lumetra
