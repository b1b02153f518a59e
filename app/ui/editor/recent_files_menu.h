#pragma once
// The File menu's "Fichiers récents" / "Open recent": the pictures and projects of the settings'
// recent list, newest first, read again each time the menu opens. A file that is no longer there
// is shown disabled; "Effacer la liste" / "Clear list" empties the list.

#include <QMenu>
#include <functional>

namespace lumetra {

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    RecentFilesMenu(std::function<void(const QString &path)> open, QWidget *parent);

    // Rebuilds the entries from the settings (the menu does it itself when it is about to show).
    void rebuild();

private:
    std::function<void(const QString &)> m_open;
};

} // namespace lumetra
