/*
 * Fills a menu from the recent list in the settings. Each opening throws the entries away and
 * builds them again, so the list and the presence of the files on disk are as fresh as the last
 * opening. A chosen path goes to the callback given at construction; clearing goes straight to the
 * settings.
 */
#include "ui/editor/recent_files_menu.h"

#include "settings/localized.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra {

RecentFilesMenu::RecentFilesMenu(std::function<void(const QString &)> open, QWidget *parent)
    : QMenu(parent), m_open(std::move(open))
{
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // Also deletes the old actions, which the menu owns, and their connections with them.
    clear();
    const QStringList files = Settings::instance().recentFiles;
    if (files.isEmpty()) {
        addAction(localized(QStringLiteral("Aucun fichier récent"), QStringLiteral("No recent files")))->setEnabled(false);
        return;
    }
    for (const QString &path : files) {
        const QFileInfo info(path);
        // False for a folder of that name too.
        const bool there = info.isFile();
        QString text = info.fileName();
        if (!there)
            text += localized(QStringLiteral(" (introuvable)"), QStringLiteral(" (missing)"));
        // The folder in the shortcut column tells apart two files of the same name.
        text += QLatin1Char('\t') +
                fontMetrics().elidedText(QDir::toNativeSeparators(info.absolutePath()), Qt::ElideMiddle, 320);
        QAction *action = addAction(text);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setEnabled(there);
        // The path is captured by value because the action outlives the loop and its list.
        connect(action, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    addSeparator();
    connect(addAction(localized(QStringLiteral("Effacer la liste"), QStringLiteral("Clear list"))), &QAction::triggered,
            this, [] { Settings::instance().clearRecentFiles(); });
}

} // namespace lumetra
