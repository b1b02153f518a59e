#include "page_fixture.h"

#include "project/project_file.h"
#include "ui/title_bar/title_bar.h"

#include <QFileInfo>

namespace lumetra::test {
namespace {

using ProjectFlowsTest = PageTest;

TEST_F(ProjectFlowsTest, SaveProjectAsksOnceThenSavesToTheSameFile)
{
    prompts->openAnswers = {picture(QStringLiteral("photo.jpg"))};
    page->files().open();
    settle();
    c().addText(QStringLiteral("Bonjour"));
    prompts->projectAnswer = dir.filePath(QStringLiteral("carte")); // no extension typed
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    const QString saved = dir.filePath(QStringLiteral("carte.ora"));
    EXPECT_EQ(prompts->asked.filter(QStringLiteral("project:")), QStringList{QStringLiteral("project:photo.ora")});
    EXPECT_EQ(c().projectPath, saved);
    EXPECT_FALSE(c().modified);
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("carte.ora"));
    EXPECT_EQ(toastText(), QStringLiteral("Projet enregistré : ") + saved);
    EXPECT_EQ(readProjectFile(saved).layers.size(), 2u);

    c().addText(QStringLiteral("Encore"));
    prompts->asked.clear();
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(prompts->asked.isEmpty()); // saved again without a dialog
    EXPECT_FALSE(c().modified);
    EXPECT_EQ(readProjectFile(saved).layers.size(), 3u);
}

TEST_F(ProjectFlowsTest, FailedSaveKeepsTheWorkUnsaved)
{
    modify();
    prompts->projectAnswer = dir.filePath(QStringLiteral("no/such/folder/x.ora"));
    page->files().saveProject();
    settle();
    EXPECT_TRUE(c().modified);
    EXPECT_EQ(c().projectPath, std::nullopt);
    EXPECT_EQ(toastText().toStdString(), (QStringLiteral("Impossible d'enregistrer le projet : ") +
                                          dir.filePath(QStringLiteral("no/such/folder/x.ora")) +
                                          QStringLiteral(" (fichier ou dossier introuvable)"))
                                             .toStdString());
    updateLanguage(QStringLiteral("en"));
    page->files().saveProject();
    settle();
    EXPECT_TRUE(toastText().endsWith(QStringLiteral("x.ora (file or folder not found)"))) << toastText().toStdString();
}

// Opening through the dialog, the open request (viewer, command line) and a drop: the layers come
// back editable, the history starts empty, and a later save goes to the same file.
TEST_F(ProjectFlowsTest, ProjectsOpenFromEveryDoorWithTheirLayersEditable)
{
    Document doc;
    doc.docSize = QSizeF(64, 48);
    doc.layers.push_back(std::make_shared<TextLayer>(7, QStringLiteral("Titre"), QStringLiteral("Salut")));
    doc.selectedId = 7;
    const QString path = dir.filePath(QStringLiteral("saved.ora"));
    writeProjectFile(doc, path);

    const std::function<void()> doors[] = {
        [&] {
            prompts->openAnswers = {path};
            page->files().open();
        },
        [&] { request.set(path); },
        [&] { page->files().drop({picture(QStringLiteral("ignored.png")), path}); },
    };
    for (const auto &door : doors) {
        c().newDocument({10, 10}, std::nullopt);
        modify();
        prompts->confirmAnswer = true;
        door();
        settle();
        ASSERT_EQ(c().doc.layers.size(), 1u);
        ASSERT_NE(c().doc.layers[0]->asText(), nullptr);
        EXPECT_EQ(c().doc.layers[0]->asText()->text, QStringLiteral("Salut"));
        EXPECT_EQ(c().doc.selectedId, c().doc.layers[0]->id);
        EXPECT_FALSE(c().modified);
        EXPECT_FALSE(c().canUndo());
        EXPECT_EQ(c().projectPath, path);
        EXPECT_EQ(page->titleBar()->title(), QStringLiteral("saved.ora"));
    }
}

TEST_F(ProjectFlowsTest, ABrokenProjectLeavesTheDocumentUntouched)
{
    modify();
    prompts->confirmAnswer = true;
    prompts->openAnswers = {file(QStringLiteral("broken.ora"), "not a zip")};
    page->files().open();
    settle();
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_TRUE(c().modified);
    EXPECT_EQ(toastText(), QStringLiteral("Impossible d'ouvrir ce fichier : broken.ora"));
}

} // namespace
} // namespace lumetra::test
