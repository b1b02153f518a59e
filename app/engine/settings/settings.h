#pragma once
// The user's four preferences (language, accent colour, dark theme, side bar), the memory the
// undo history may keep and the files last opened or saved, loaded once at start and written back
// on every change. Observable: changed() fires once per update; the recent files have their own
// signal, since no screen but the menu that lists them follows them.

#include "models/color.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lumetra {

struct AccentEntry {
    QString name;
    Color color;
};

// The accent palette, in the order the settings dialog shows it.
const std::vector<AccentEntry> &accentPalette();

// "fr" when the locale name starts with "fr", else "en".
QString defaultLanguage(const QString &localeName);

// The settings file: APPDATA/ORVEL LUMETRA/settings.json when APPDATA is set; otherwise the temporary
// folder on Windows and the XDG configuration folder elsewhere (the temporary folder is emptied at
// reboot there).
QString defaultSettingsFile();

// The recent files with path first (made absolute), without an earlier mention of it, cut to the
// first kMaxRecentFiles.
inline constexpr int kMaxRecentFiles = 10;
QStringList withRecentFile(QStringList files, const QString &path);

struct SettingsUpdate {
    std::optional<QString> accent;
    std::optional<bool> dark;
    std::optional<QString> lang;
    std::optional<bool> sidebar;
    std::optional<bool> pixelGrid;
};

class Settings : public QObject {
    Q_OBJECT
public:
    // The one shared instance, created on first use with the default file.
    static Settings &instance();

    explicit Settings(QString file, QString localeName = QString());

    // Reads the file; whatever is missing or invalid keeps its current value. Does not notify.
    void load();
    // Replaces the given fields, notifies, then writes the file (failures are ignored).
    void update(const SettingsUpdate &changes);

    // The palette colour of accent, or violet's when accent is not a palette name.
    Color color() const;
    // The exact bytes written to the file.
    QByteArray toJson() const;
    const QString &file() const { return m_file; }

    QString lang;
    QString accent = QStringLiteral("violet");
    bool sidebar = true;
    bool dark = true;
    // MiB of undo history kept in memory before the oldest steps go to disk; 0 keeps it all in
    // memory. Unset (the default, and the files written before it existed): a quarter of the
    // machine's memory. Written to the file only when set.
    std::optional<qint64> historyMemoryMB;
    // The history's budget in bytes, from historyMemoryMB.
    qint64 historyBudget() const;
    // How much of a project file the undo history may take, in percent of the layers' own
    // pictures; 0 saves none. Unset (the default): 100. Written to the file only when set.
    std::optional<int> historyInFilePercent;
    int historyShare() const { return historyInFilePercent.value_or(100); }

    // Whether an enlarged canvas draws the lines between document pixels. Unset (the default, and
    // the files written before it existed): hidden. Written to the file only when set.
    std::optional<bool> pixelGrid;
    bool showsPixelGrid() const { return pixelGrid.value_or(false); }

    // Pictures and projects last opened or saved, newest first; written only when there are some.
    QStringList recentFiles;
    // Puts path first among the recent files, then writes the file. Notifies recentFilesChanged.
    void rememberRecentFile(const QString &path);
    void forgetRecentFile(const QString &path);
    void clearRecentFiles();

signals:
    void changed();
    void recentFilesChanged();

private:
    void save() const;
    QString m_file;
};

} // namespace lumetra
