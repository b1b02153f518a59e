// The recent files: every way a file comes in or goes out puts it first on the list, and the File
// menu's "Fichiers récents" opens them, shows the missing ones disabled and says so when one is gone.

#include "page_fixture.h"

#include "ui/editor/editor_menu_bar.h"
#include "ui/editor/recent_files_menu.h"

#include <QMenu>

namespace lumetra::test {
namespace {

using RecentFilesTest = PageTest;

QStringList recent() { return Settings::instance().recentFiles; }

RecentFilesMenu *recentMenu(EditorPage *page, const QString &title)
{
    auto *menu = qobject_cast<RecentFilesMenu *>(page->menuBar()->menuTitled(title));
    EXPECT_NE(menu, nullptr) << title.toStdString();
    return menu;
}

// The entries as "+name\tfolder" (enabled) or "-…" (disabled).
QStringList entries(RecentFilesMenu *menu)
{
    menu->rebuild();
    QStringList shown;
    for (QAction *action : menu->actions())
        shown << (action->isSeparator() ? QStringLiteral("—") : (action->isEnabled() ? "+" : "-") + action->text());
    return shown;
}

TEST_F(RecentFilesTest, OpenSaveDropsAndTheViewerFillTheList)
{
    const QString opened = picture(QStringLiteral("ouvert.png"));
    prompts->openAnswers = {opened};
    page->files().open();
    settle();
    EXPECT_EQ(recent(), QStringList{opened});

    const QString exported = dir.filePath(QStringLiteral("export.png"));
    prompts->exportAnswer = exported;
    page->files().save();
    settle();
    const QString project = dir.filePath(QStringLiteral("projet.ora"));
    prompts->projectAnswer = project;
    page->files().saveProject();
    settle();
    EXPECT_EQ(recent(), (QStringList{project, exported, opened}));

    const QString dropped = picture(QStringLiteral("depose.png"));
    page->files().drop({dropped, opened}); // added as layers: both count, the last first
    settle();
    EXPECT_EQ(recent(), (QStringList{opened, dropped, project, exported}));

    const QString fromViewer = picture(QStringLiteral("visionneuse.png"));
    c().modified = false;
    prompts->closeAnswer = CloseAnswer::close;
    request.set(fromViewer);
    settle();
    EXPECT_EQ(recent().front(), fromViewer);

    // A file that could not be opened does not count.
    page->files().drop({file(QStringLiteral("casse.png"), QByteArray(200, '\x01'))});
    settle();
    EXPECT_EQ(recent().front(), fromViewer);
}

TEST_F(RecentFilesTest, TheMenuOpensFilesAndTellsOfMissingOnes)
{
    const QString a = picture(QStringLiteral("a.png"), QSize(30, 20));
    const QString gone = picture(QStringLiteral("parti.png"));
    Settings::instance().rememberRecentFile(gone);
    Settings::instance().rememberRecentFile(a);
    QFile::remove(gone);

    RecentFilesMenu *menu = recentMenu(page, QStringLiteral("Fichiers récents"));
    ASSERT_NE(menu, nullptr);
    const QString folder = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(entries(menu), (QStringList{"+a.png\t" + folder, "-parti.png (introuvable)\t" + folder, "—", "+Effacer la liste"}));

    menu->actions().front()->trigger();
    settle();
    EXPECT_EQ(c().doc.docSize, QSizeF(30, 20));
    EXPECT_EQ(c().path, a);

    // Gone between the menu's opening and the choice: told, and taken off the list.
    page->files().openRecent(gone);
    EXPECT_EQ(toastText(), QStringLiteral("Ce fichier n'existe plus : parti.png"));
    EXPECT_EQ(recent(), QStringList{a});
    EXPECT_EQ(c().path, a);

    // Unsaved work is asked about first, as "Ouvrir…" does.
    modify();
    prompts->confirmAnswer = false;
    page->files().openRecent(a);
    settle();
    EXPECT_TRUE(c().modified);
    EXPECT_EQ(prompts->asked.filter(QStringLiteral("confirm:")).size(), 1);

    menu->actions().last()->trigger(); // clear the list
    EXPECT_TRUE(recent().isEmpty());
    EXPECT_EQ(entries(menu), QStringList{"-Aucun fichier récent"});

    updateLanguage(QStringLiteral("en"));
    EXPECT_EQ(recentMenu(page, QStringLiteral("Open recent")), menu);
    EXPECT_EQ(entries(menu), QStringList{"-No recent files"});
}

} // namespace
} // namespace lumetra::test
