/*
 * Turns a list of command identifiers into a popup menu and runs the command picked from it. The
 * two layouts hold only order and grouping; labels, icons, enabled states and actions come from
 * the command table. buildContextMenu() stores each identifier in its menu action, and
 * showContextMenu() reads it back to find the command again.
 */
#include "ui/editor/context_menu.h"

#include "ui/editor/editor_commands.h"
#include "ui/theme/theme.h"

#include <QMenu>
#include <QPointer>

namespace lumetra {

const QStringList &contextMenuLayout()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList layout{
        QStringLiteral("edit.cut"),          QStringLiteral("edit.copy"),          QStringLiteral("edit.paste"),
        QStringLiteral("edit.clear"),        QString(),                            QStringLiteral("select.all"),
        QStringLiteral("select.none"),       QStringLiteral("context.invertSelection"),
        QStringLiteral("context.crop"),      QStringLiteral("context.strokeFill"), QString(),
        QStringLiteral("context.duplicate"), QStringLiteral("context.delete"),     QStringLiteral("context.toFront"),
        QStringLiteral("context.toBack"),    QStringLiteral("layer.mergeDown"),    QString(),
        QStringLiteral("context.rotate"),    QStringLiteral("context.flipH"),      QStringLiteral("edit.flipSelectionH"),
        QStringLiteral("edit.flipSelectionV"), QStringLiteral("layer.center"),     QStringLiteral("layer.options"),
    };
    return layout;
}

const QStringList &layerRowMenuLayout()
{
    static const QStringList layout{
        QStringLiteral("context.duplicate"), QStringLiteral("context.delete"), QStringLiteral("layer.mergeDown"),
        QString(),                           QStringLiteral("layer.rename"),   QStringLiteral("layer.options"),
        QStringLiteral("layer.visibility"),
    };
    return layout;
}

QMenu *buildContextMenu(const EditorCommands &commands, const QStringList &layout, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // Rows 34 high with the icon at 17 and 10 before the label; separators take 16.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 34px; padding: 0 18px 0 10px; }"
                                       "QMenu::icon { padding-left: 10px; }"
                                       "QMenu::separator { height: 1px; margin: 7px 0 8px 0; }"));
    const QColor iconColor = toQColor(currentAccent().text);
    for (const QString &id : layout) {
        if (id.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        const EditorCommand &command = commands.at(id);
        QAction *action = menu->addAction(command.icon ? editorIcon(*command.icon, iconColor, 17) : QIcon(), command.label());
        action->setData(id);
        // The state is read once here; an open menu does not follow later changes.
        action->setEnabled(command.isEnabled());
    }
    return menu;
}

void showContextMenu(const EditorCommands &commands, const QStringList &layout, QWidget *parent, QPoint globalPosition)
{
    // exec() runs its own event loop, in which the parent may be destroyed and take the menu with
    // it. The guarded pointer is then null and the delete below does nothing.
    QPointer<QMenu> menu = buildContextMenu(commands, layout, parent);
    QAction *chosen = menu->exec(globalPosition);
    // Copied out before the delete, as the chosen action belongs to the menu. A dismissed menu
    // gives an empty identifier, and nothing runs.
    const QString id = chosen && chosen->isEnabled() ? chosen->data().toString() : QString();
    delete menu;
    if (!id.isEmpty())
        commands.at(id).action();
}

} // namespace lumetra
