/*
 * Holds the preferences in memory and mirrors them in a small JSON file. load() checks each value
 * separately, so one bad entry costs only itself and the rest still apply. The changing methods
 * set the fields, emit their signal and then save, so listeners already see the new values and are
 * told even if the write fails. toJson() and load() share nothing but the key names: a key added
 * to one has to be added to the other.
 */
#include "settings/settings.h"

#include "history/memory_budget.h"
#include "files/atomic_write.h"
#include "files/file_read.h"
#include "codecs/image_encoder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>

namespace lumetra {

namespace {
const QString kFolder = QStringLiteral("ORVEL LUMETRA");
const QString kFileName = QStringLiteral("settings.json");
// A settings file is a few dozen bytes; anything far larger is not ours.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;
} // namespace

const std::vector<AccentEntry> &accentPalette()
{
    // The first entry doubles as the fallback of color(), so reordering the list can change what
    // an unknown accent shows.
    static const std::vector<AccentEntry> palette{
        {QStringLiteral("violet"), 0xFF8A3FFC},  {QStringLiteral("blue"), 0xFF2F6BFF},
        {QStringLiteral("green"), 0xFF1FA35B},   {QStringLiteral("red"), 0xFFE53935},
        {QStringLiteral("pink"), 0xFFE5398F},    {QStringLiteral("teal"), 0xFF00A3A3},
        {QStringLiteral("orange"), 0xFFF57C00},  {QStringLiteral("graphite"), 0xFF7A7F8C},
        {QStringLiteral("emerald"), 0xFF087A55}, {QStringLiteral("caramel"), 0xFFB07B52},
    };
    return palette;
}

QString defaultLanguage(const QString &localeName)
{
    return localeName.startsWith(QLatin1String("fr")) ? QStringLiteral("fr") : QStringLiteral("en");
}

QStringList withRecentFile(QStringList files, const QString &path)
{
    // Made absolute first, so that a relative and an absolute mention of one file become a single
    // entry. With a, b, c in the list, adding c gives c, a, b; adding an eleventh file drops the
    // oldest.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    return files;
}

QString defaultSettingsFile()
{
    // APPDATA is asked for on every platform; the branches below matter when it is unset or empty.
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
#ifdef Q_OS_WIN
        base = QDir::tempPath();
#else
        base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.config");
#endif
    }
    return QDir(base).filePath(kFolder + QLatin1Char('/') + kFileName);
}

Settings &Settings::instance()
{
    // Creating the instance does not read the file: until load() is called it holds the defaults.
    // It is never deleted, so it stays usable while other static objects are torn down.
    static Settings *settings = new Settings(defaultSettingsFile());
    return *settings;
}

// A null locale name, the default argument, asks the system; any other is taken as given.
Settings::Settings(QString file, QString localeName)
    : lang(defaultLanguage(localeName.isNull() ? QLocale::system().name() : localeName)), m_file(std::move(file))
{
}

void Settings::load()
{
    QByteArray bytes;
    try {
        bytes = readRegularFile(m_file, kMaxSettingsBytes); // never blocks on a FIFO
    } catch (const FileReadError &) {
        return;
    }
    // Text that does not parse gives a null document, which is not an object, so a damaged file
    // leaves every value as it was.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return;
    const QJsonObject obj = doc.object();

    const QJsonValue langValue = obj.value(QLatin1String("lang"));
    if (langValue.isString() && (langValue.toString() == QLatin1String("fr") || langValue.toString() == QLatin1String("en")))
        lang = langValue.toString();

    const QJsonValue accentValue = obj.value(QLatin1String("accent"));
    if (accentValue.isString()) {
        // A name is accepted only if the palette has it; an unknown one leaves accent unchanged.
        for (const AccentEntry &entry : accentPalette())
            if (entry.name == accentValue.toString())
                accent = entry.name;
    }

    if (const QJsonValue v = obj.value(QLatin1String("sidebar")); v.isBool())
        sidebar = v.toBool();
    if (const QJsonValue v = obj.value(QLatin1String("dark")); v.isBool())
        dark = v.toBool();
    // A whole number of MiB, up to a pebibyte; anything else keeps the default.
    if (const QJsonValue v = obj.value(QLatin1String("historyMemoryMB"));
        v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= double(1LL << 30) && v.toDouble() == double(v.toInteger()))
        historyMemoryMB = v.toInteger();
    if (const QJsonValue v = obj.value(QLatin1String("pixelGrid")); v.isBool())
        pixelGrid = v.toBool();
    // Paths only, each once, at most the list's length; anything else in the list is skipped.
    if (const QJsonValue v = obj.value(QLatin1String("recentFiles")); v.isArray()) {
        QStringList files;
        for (const QJsonValue &entry : v.toArray())
            if (entry.isString() && !entry.toString().isEmpty() && !files.contains(entry.toString()) &&
                files.size() < kMaxRecentFiles)
                files << entry.toString();
        // A list in the file replaces the one in memory, even when none of its entries were
        // usable.
        recentFiles = files;
    }
    // Whole percentages from 0 to 10000. For 40.5, toInteger() has no whole value to give and
    // returns 0, so the comparison fails and the entry is ignored.
    if (const QJsonValue v = obj.value(QLatin1String("historyInFilePercent"));
        v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 10000 && v.toDouble() == double(v.toInteger()))
        historyInFilePercent = int(v.toInteger());
}

void Settings::rememberRecentFile(const QString &path)
{
    // Opening the file that is already first changes nothing, so neither the signal nor a disk
    // write follows.
    const QStringList files = withRecentFile(recentFiles, path);
    if (files == recentFiles)
        return;
    recentFiles = files;
    emit recentFilesChanged();
    save();
}

void Settings::forgetRecentFile(const QString &path)
{
    // The match is on the exact string, so path must be spelled as the list holds it; when nothing
    // matches, nothing is notified or saved.
    if (recentFiles.removeAll(path) == 0)
        return;
    emit recentFilesChanged();
    save();
}

void Settings::clearRecentFiles()
{
    if (recentFiles.isEmpty())
        return;
    recentFiles.clear();
    emit recentFilesChanged();
    save();
}

qint64 Settings::historyBudget() const
{
    // The test is whether a value is set, not whether it is nonzero: a stored 0 is returned as 0
    // and does not bring back the default. A stored 512 gives 536870912 bytes.
    return historyMemoryMB ? *historyMemoryMB * 1024 * 1024 : defaultHistoryBudget();
}

void Settings::update(const SettingsUpdate &changes)
{
    // Absent fields keep their value. The signal and the save below happen in any case, even when
    // the new values equal the old ones.
    if (changes.accent)
        accent = *changes.accent;
    if (changes.dark)
        dark = *changes.dark;
    if (changes.lang)
        lang = *changes.lang;
    if (changes.sidebar)
        sidebar = *changes.sidebar;
    if (changes.pixelGrid)
        pixelGrid = *changes.pixelGrid;
    emit changed();
    save();
}

Color Settings::color() const
{
    for (const AccentEntry &entry : accentPalette())
        if (entry.name == accent)
            return entry.color;
    return accentPalette().front().color;
}

QByteArray Settings::toJson() const
{
    // Written by hand: the key order is part of the format and QJsonObject sorts its keys.
    auto str = [](const QString &s) { // a JSON string literal, escaped by Qt: ["…"] less its brackets
        return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    auto boolean = [](bool b) { return b ? QByteArray("true") : QByteArray("false"); };
    // These four keys are written every time; a French user with the other defaults gets
    // {"lang":"fr","accent":"violet","sidebar":true,"dark":true}.
    QByteArray json = "{\"lang\":" + str(lang) + ",\"accent\":" + str(accent) + ",\"sidebar\":" +
                      boolean(sidebar) + ",\"dark\":" + boolean(dark);
    // Unset options are left out rather than written with their default, so they are still unset
    // after the next load and go on following the default.
    if (historyMemoryMB)
        json += ",\"historyMemoryMB\":" + QByteArray::number(*historyMemoryMB);
    if (historyInFilePercent)
        json += ",\"historyInFilePercent\":" + QByteArray::number(*historyInFilePercent);
    if (pixelGrid)
        json += ",\"pixelGrid\":" + boolean(*pixelGrid);
    if (!recentFiles.isEmpty()) {
        QJsonArray files;
        for (const QString &file : recentFiles)
            files.append(file);
        json += ",\"recentFiles\":" + QJsonDocument(files).toJson(QJsonDocument::Compact);
    }
    return json + "}";
}

void Settings::save() const
{
    // Failures are ignored on purpose: the values stay in memory for the rest of the run.
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return;
    // The folder had to be made first, because QSaveFile does not create missing directories.
    try {
        writeFileAtomically(m_file, toJson());
    } catch (const WriteError &) {
    }
}

} // namespace lumetra
