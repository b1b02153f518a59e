/*
 * Checks that preferences survive the trip through their JSON file, and that missing or unusable
 * content falls back to defaults. The fixture's tests write raw bytes, construct a Settings on
 * that path with a locale, call load() and compare fields; others call update() and read the bytes
 * back, or load them into a second Settings. Optional keys stay out of the file until they are
 * set, so older files are written back unchanged. The remaining tests need no file of their own:
 * they cover the accent colours derived from the settings, the choice of language, and colour
 * mixing and parsing.
 */
#include "history/memory_budget.h"
#include "palette/accent.h"
#include "settings/localized.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary
// folder, removed at the end, and never sees another test's settings.
class SettingsFile : public ::testing::Test {
protected:
    // The subfolder does not exist until write() or a saving Settings creates it, so tests that
    // call update() first also check that the folder gets made.
    QString file() const { return dir.filePath(QStringLiteral("ORVEL LUMETRA/settings.json")); }
    // Replaces the whole file, since opening write-only truncates it, so cases run in a loop don't
    // mix. The file is closed, and so flushed, on return. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    void write(const QByteArray &content) const
    {
        QDir().mkpath(dir.filePath(QStringLiteral("ORVEL LUMETRA")));
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // A file that is missing or can't be opened reads as empty, so the caller's comparison fails
    // with a plain difference.
    QByteArray read() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

// Only the language part of the locale counts: any country's French gives French, and a language
// without a translation, such as German, gives English.
TEST_F(SettingsFile, DefaultsFollowTheLocale)
{
    EXPECT_EQ(Settings(file(), QStringLiteral("fr_CA")).lang, QStringLiteral("fr"));
    EXPECT_EQ(Settings(file(), QStringLiteral("en_US")).lang, QStringLiteral("en"));
    EXPECT_EQ(Settings(file(), QStringLiteral("de_DE")).lang, QStringLiteral("en"));
    Settings s(file(), QStringLiteral("en_US"));
    s.load(); // no file
    EXPECT_EQ(s.accent, QStringLiteral("violet"));
    EXPECT_TRUE(s.sidebar);
    EXPECT_TRUE(s.dark);
}

// Each key is judged on its own: in "wrong values" the unusable entries fall back while dark is
// still read as false. Types are not converted, so 0 is not false for sidebar, nor is the string
// "false" for dark. Unknown keys are ignored.
TEST_F(SettingsFile, LoadKeepsDefaultsForWhatItCannotUse)
{
    struct Case {
        const char *name;
        QByteArray content;
        QString lang, accent;
        bool sidebar, dark;
    };
    const QString en = QStringLiteral("en"), violet = QStringLiteral("violet");
    const Case cases[] = {
        {"empty", "", en, violet, true, true},
        {"not json", "{lang:", en, violet, true, true},
        {"array", R"(["fr","blue"])", en, violet, true, true},
        {"wrong values", R"({"lang":"de","accent":"Violet","sidebar":"yes","dark":false})", en, violet, true, false},
        {"wrong types", R"({"lang":1,"accent":null,"sidebar":0,"dark":"false"})", en, violet, true, true},
        {"valid", R"({"lang":"fr","accent":"teal","sidebar":false,"dark":false,"extra":1})",
         QStringLiteral("fr"), QStringLiteral("teal"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        // An English locale, so that French in the last case can only have come from the file.
        Settings s(file(), QStringLiteral("en_GB"));
        s.load();
        EXPECT_EQ(s.lang, c.lang);
        EXPECT_EQ(s.accent, c.accent);
        EXPECT_EQ(s.sidebar, c.sidebar);
        EXPECT_EQ(s.dark, c.dark);
    }
}

TEST_F(SettingsFile, UpdateNotifiesAndWritesAllKeysInOrderWithoutSpaces)
{
    Settings s(file(), QStringLiteral("fr_FR"));
    QSignalSpy spy(&s, &Settings::changed);
    // Only the named fields change; the rest keep their values and are still written. The
    // comparison below is byte for byte, so it also pins the order of the keys and the lack of
    // spaces.
    s.update({.dark = false});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(read(), QByteArray(R"({"lang":"fr","accent":"violet","sidebar":true,"dark":false})"));
    s.update({.accent = QStringLiteral("caramel"), .sidebar = false});
    EXPECT_EQ(read(), QByteArray(R"({"lang":"fr","accent":"caramel","sidebar":false,"dark":false})"));

    // Loaded under another locale than the one that wrote it, to prove that the language is read
    // back and not guessed again.
    Settings reloaded(file(), QStringLiteral("en_US"));
    reloaded.load();
    EXPECT_EQ(reloaded.lang, QStringLiteral("fr"));
    EXPECT_EQ(reloaded.accent, QStringLiteral("caramel"));
    EXPECT_FALSE(reloaded.dark);
}

// The budget has three kinds of value: unset, which uses the default; zero, a real setting that
// must not be mistaken for unset; and a positive whole number of megabytes. Negative numbers,
// fractions and text count as unset.
TEST_F(SettingsFile, HistoryMemoryIsOptionalAndRoundTrips)
{
    const QByteArray old = R"({"lang":"fr","accent":"violet","sidebar":true,"dark":false})";
    struct Case {
        const char *name;
        QByteArray content;
        std::optional<qint64> megabytes;
    };
    const Case cases[] = {
        {"files from before the key", old, std::nullopt},
        {"set", R"({"lang":"fr","historyMemoryMB":512})", 512},
        {"zero keeps everything in memory", R"({"historyMemoryMB":0})", 0},
        {"negative", R"({"historyMemoryMB":-5})", std::nullopt},
        {"fraction", R"({"historyMemoryMB":1.5})", std::nullopt},
        {"text", R"({"historyMemoryMB":"512"})", std::nullopt},
    };
    // The history's share of a project file reads the same way.
    for (const auto &[content, percent] : std::vector<std::pair<QByteArray, std::optional<int>>>{
             {old, std::nullopt}, {R"({"historyInFilePercent":25})", 25}, {R"({"historyInFilePercent":-1})", std::nullopt},
             {R"({"historyInFilePercent":"25"})", std::nullopt}}) {
        write(content);
        Settings s(file(), QStringLiteral("en"));
        s.load();
        EXPECT_EQ(s.historyInFilePercent, percent) << content.constData();
        // Unset means the full share, 100 percent.
        EXPECT_EQ(s.historyShare(), percent.value_or(100));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        Settings s(file(), QStringLiteral("en"));
        s.load();
        EXPECT_EQ(s.historyMemoryMB, c.megabytes);
        // The file holds megabytes and the budget is in bytes: 512 << 20 is 536870912. A stored 0
        // gives 0, not the default.
        EXPECT_EQ(s.historyBudget(), c.megabytes ? *c.megabytes << 20 : defaultHistoryBudget());
    }
    EXPECT_GT(defaultHistoryBudget(), 0);

    write(old);
    Settings s(file(), QStringLiteral("en"));
    s.load();
    EXPECT_EQ(s.toJson(), old) << "an unset budget writes the file as before";
    // The field is set directly, which writes nothing by itself. The update with no fields must
    // then still save the current values, as the reload below shows.
    s.historyMemoryMB = 2048;
    s.update({});
    Settings reloaded(file(), QStringLiteral("en"));
    reloaded.load();
    EXPECT_EQ(reloaded.historyMemoryMB, 2048);
    EXPECT_EQ(reloaded.lang, QStringLiteral("fr"));
}

TEST_F(SettingsFile, PixelGridIsOptionalAndRoundTrips)
{
    const QByteArray old = R"({"lang":"fr","accent":"violet","sidebar":true,"dark":false})";
    // Unset and false look the same on screen but not in the file, so the optional itself is
    // compared as well as what showsPixelGrid() makes of it.
    const std::pair<QByteArray, std::optional<bool>> cases[] = {
        {old, std::nullopt},
        {R"({"pixelGrid":true})", true},
        {R"({"pixelGrid":false})", false},
        {R"({"pixelGrid":"yes"})", std::nullopt},
    };
    for (const auto &[content, shown] : cases) {
        SCOPED_TRACE(content.toStdString());
        write(content);
        Settings s(file(), QStringLiteral("en"));
        s.load();
        EXPECT_EQ(s.pixelGrid, shown);
        EXPECT_EQ(s.showsPixelGrid(), shown.value_or(false));
    }
    write(old);
    Settings s(file(), QStringLiteral("en"));
    s.load();
    EXPECT_EQ(s.toJson(), old) << "an unset grid writes the file as before";
    QSignalSpy changed(&s, &Settings::changed);
    s.update({.pixelGrid = true});
    EXPECT_EQ(changed.count(), 1);
    Settings reloaded(file(), QStringLiteral("en"));
    reloaded.load();
    EXPECT_TRUE(reloaded.showsPixelGrid());
    EXPECT_EQ(reloaded.lang, QStringLiteral("fr"));
}

// The list is read leniently, entry by entry: one bad entry doesn't discard the others, a repeat
// keeps its first place, and the list is cut after ten. An entry that is no list at all counts as
// empty.
TEST_F(SettingsFile, RecentFilesAreAnOptionalListThatRoundTrips)
{
    const QByteArray old = R"({"lang":"fr","accent":"violet","sidebar":true,"dark":false})";
    struct Case {
        const char *name;
        QByteArray content;
        QStringList files;
    };
    const Case cases[] = {
        {"files from before the key", old, {}},
        {"a list", R"({"recentFiles":["/a/b.png","/c.ora"]})", {"/a/b.png", "/c.ora"}},
        {"not a list", R"({"recentFiles":"/a/b.png"})", {}},
        {"odd entries skipped, repeats once", R"({"recentFiles":[1,"",null,"/x.jpg",{"p":2},"/x.jpg"]})", {"/x.jpg"}},
        {"beyond ten cut", R"({"recentFiles":["/1","/2","/3","/4","/5","/6","/7","/8","/9","/10","/11"]})",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        Settings s(file(), QStringLiteral("en"));
        s.load();
        EXPECT_EQ(s.recentFiles, c.files);
    }

    write(old);
    Settings s(file(), QStringLiteral("en"));
    s.load();
    EXPECT_EQ(s.toJson(), old) << "no recent file writes the file as before";
    QSignalSpy changed(&s, &Settings::changed), recent(&s, &Settings::recentFilesChanged);
    // Each new file goes to the front. After twelve, the list runs from p11 down to p2, and p0 and
    // p1 have dropped off the end.
    for (int i = 0; i < 12; ++i)
        s.rememberRecentFile(dir.filePath(QStringLiteral("p%1.png").arg(i)));
    s.rememberRecentFile(dir.filePath(QStringLiteral("p5.png"))); // again: back to the front
    s.rememberRecentFile(dir.filePath(QStringLiteral("p5.png"))); // already first: nothing to write
    EXPECT_EQ(changed.count(), 0) << "the screens that follow the preferences are left alone";
    // Twelve additions and one move to the front make 13; remembering the file that is already
    // first changes nothing and sends no signal.
    EXPECT_EQ(recent.count(), 13);
    ASSERT_EQ(s.recentFiles.size(), kMaxRecentFiles);
    EXPECT_EQ(s.recentFiles.front(), dir.filePath(QStringLiteral("p5.png")));
    EXPECT_EQ(s.recentFiles[1], dir.filePath(QStringLiteral("p11.png")));
    EXPECT_FALSE(s.recentFiles.contains(dir.filePath(QStringLiteral("p1.png"))));

    Settings reloaded(file(), QStringLiteral("en"));
    reloaded.load();
    // No update() was called, so remembering a file must have saved the list by itself, in the
    // same order.
    EXPECT_EQ(reloaded.recentFiles, s.recentFiles);
    EXPECT_EQ(reloaded.lang, QStringLiteral("fr"));
    reloaded.forgetRecentFile(reloaded.recentFiles.front());
    reloaded.clearRecentFiles();
    // An emptied list leaves its key out again, so the text is back to what it was before the
    // first recent file.
    EXPECT_EQ(reloaded.toJson(), old);
}

// A relative path is resolved against the current folder when it is remembered; kept as it was, it
// would point elsewhere once the program starts in another folder.
TEST(Settings, RecentPathsAreMadeAbsolute)
{
    EXPECT_EQ(withRecentFile({}, QStringLiteral("rel/x.png")), QStringList{QDir::current().absoluteFilePath(QStringLiteral("rel/x.png"))});
}

TEST_F(SettingsFile, UnwritableFolderKeepsValuesInMemory)
{
    write("");
    // A file where the folder should be: the folder cannot be created.
    Settings s(dir.filePath(QStringLiteral("ORVEL LUMETRA/settings.json/inner/settings.json")), QStringLiteral("en"));
    // The save fails, but the new value must stay in effect for the rest of the session.
    s.update({.lang = QStringLiteral("fr")});
    EXPECT_EQ(s.lang, QStringLiteral("fr"));
}

// Assigning the field directly skips the checks made by load(), so color() needs its own fallback
// for a name the palette lacks. Names are compared with their case, so "Teal" is unknown and gives
// violet.
TEST(Settings, ColorFallsBackToViolet)
{
    Settings s(QString(), QStringLiteral("en"));
    s.accent = QStringLiteral("teal");
    EXPECT_EQ(s.color(), 0xFF00A3A3u);
    s.accent = QStringLiteral("Teal");
    EXPECT_EQ(s.color(), 0xFF8A3FFCu);
    EXPECT_EQ(accentPalette().size(), 10u);
    EXPECT_EQ(accentPalette().back().name, QStringLiteral("caramel"));
}

TEST(Settings, FileFollowsAppData)
{
    // The test runner points APPDATA at a private folder.
    const QString appData = qEnvironmentVariable("APPDATA");
    EXPECT_EQ(defaultSettingsFile(), QDir(appData).filePath(QStringLiteral("ORVEL LUMETRA/settings.json")));
}

TEST(Settings, TrPicksByLanguage)
{
    // This instance is shared by the whole process, so the language is put back at the end for
    // later tests. The checks between are EXPECTs, which carry on after a failure, so the
    // restoring line is still reached. Assigning the field, unlike update(), saves nothing.
    Settings &s = Settings::instance();
    const QString saved = s.lang;
    s.lang = QStringLiteral("fr");
    EXPECT_EQ(localized(QStringLiteral("Annuler"), QStringLiteral("Cancel")), QStringLiteral("Annuler"));
    s.lang = QStringLiteral("en");
    EXPECT_EQ(localized(QStringLiteral("Annuler"), QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    s.lang = saved;
}

TEST(Accent, ColoursFollowTheFormulas)
{
    // The accent colours are built in two steps: themeOverrides() first, then accentColors() with
    // its result, so both calls must be given the same accent and the same dark flag.
    const Color a = 0xFF8A3FFC;
    const ThemeColors dark = themeOverrides(a, true, 0xFFE6E1E6);
    // In the dark theme the accent is lightened by 35 percent towards white: red goes from 138 to
    // 138 + 0.35 × 117, about 179. The light theme below uses the accent as it is.
    EXPECT_EQ(dark.primary, lerpColor(a, 0xFFFFFFFF, 0.35));
    const Accent d = accentColors(a, true, dark);
    EXPECT_EQ(d.accent, dark.primary);
    EXPECT_EQ(d.accentSoft, withAlpha(a, 0.27));
    EXPECT_EQ(d.line, 0x1FE6E1E6u); // 0.12 · 255 = 30.6 → 31
    EXPECT_EQ(d.workspace, dark.page);
    EXPECT_EQ(d.tile, lerpColor(0xFF26232D, a, 0.08));
    EXPECT_EQ(d.ribbon, lerpColor(a, 0xFF000000, 0.45));

    const ThemeColors light = themeOverrides(a, false, 0xFF1D1B20);
    const Accent l = accentColors(a, false, light);
    EXPECT_EQ(l.accent, a);
    EXPECT_EQ(l.panel, lerpColor(0xFFFFFFFF, a, 0.03));
    // The light workspace is mixed from a grey of its own, whereas the dark one above is simply
    // the theme's page colour.
    EXPECT_EQ(l.workspace, lerpColor(0xFFD9D6DF, a, 0.05));
    EXPECT_EQ(l.titleGradient[1], a);
}

TEST(Color, LerpMixesEveryChannel)
{
    // Alpha is mixed like the other channels, and 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ(lerpColor(0x00000000, 0xFFFFFFFF, 0.5), 0x80808080u);
    EXPECT_EQ(lerpColor(0xFF102030, 0xFF102030, 0.7), 0xFF102030u);
    // Alpha comes first in the text. Digits are written in upper case and read in either case, but
    // the leading # is required: without it the result is empty, not a guessed colour.
    EXPECT_EQ(colorToHex(0x80FF0001), QStringLiteral("#80FF0001"));
    EXPECT_EQ(colorFromHex(QStringLiteral("#80ff0001")), 0x80FF0001u);
    EXPECT_FALSE(colorFromHex(QStringLiteral("80FF0001")).has_value());
}
