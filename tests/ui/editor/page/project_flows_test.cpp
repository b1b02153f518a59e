/*
 * Runs the page's project flows, from saving and reopening to exporting and quitting, on real
 * files in the fixture's temporary folder. A test sets the answers in prompts, starts a flow
 * through page->files(), a key, the open request or the window close, and calls settle() where it
 * needs the outcome of a decode or a write. The prompts note each question in asked, so the tests
 * check which dialogs came up as well as the result. ExportThenQuit adds a shared start: layered
 * work that was exported but is held in no project.
 */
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
    // Read back from disk, not from the controller: the photo and one text make 2, and 3 after the
    // second save.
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
    // Looked at before settle() runs the event loop: the progress is set within saveProject
    // itself.
    ASSERT_TRUE(c().progress);
    EXPECT_EQ(c().progress->kind(), WorkKind::saveProject);
    settle();
    EXPECT_FALSE(c().busy || c().progress) << "a failed save takes its progress away too";
    EXPECT_TRUE(c().modified);
    // Had the failed path been kept, the next save would go there without asking.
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
    // The file is written straight from a document, without the page's save flow and without a
    // history.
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
        // Each door starts from edited work with a step to undo, so the later checks for an empty
        // history and a clear modified mark prove something. The yes lets the opening replace that
        // work.
        c().newDocument({10, 10}, std::nullopt);
        modify();
        prompts->confirmAnswer = true;
        door();
        settle();
        // The drop also carried a picture; one layer shows that the project won and the picture
        // was left aside.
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

// The history saved with the project comes back with it, unless the project was saved without.
TEST_F(ProjectFlowsTest, UndoWorksAfterReopeningASavedProject)
{
    prompts->openAnswers = {picture(QStringLiteral("photo.jpg"))};
    page->files().open();
    settle();
    const QByteArray photo = c().doc.layers[0]->asImage()->image.rgbaBytes();
    for (const char *text : {"Un", "Deux", "Trois"})
        c().addText(QString::fromLatin1(text));
    const QString path = dir.filePath(QStringLiteral("steps.ora"));
    // The round with history comes first; its closing redos put the three texts back, so the
    // second round again saves 4 layers.
    for (const bool withHistory : {true, false}) {
        SCOPED_TRACE(withHistory ? "with history" : "without history");
        prompts->projectAnswer = path;
        page->files().saveProject({}, withHistory);
        settle();
        c().newDocument({10, 10}, std::nullopt);
        request.set(path);
        settle();
        ASSERT_EQ(c().doc.layers.size(), 4u);
        EXPECT_EQ(c().canUndo(), withHistory);
        // Three texts give 3 steps; opening the photo is not one.
        EXPECT_EQ(c().history().undoStack().size(), withHistory ? 3u : 0u);
        if (!withHistory)
            break;
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(c().doc.layers.size(), 1u);
        EXPECT_TRUE(c().doc.layers[0]->asImage()->image.rgbaBytes() == photo);
        EXPECT_FALSE(c().canUndo());
        while (c().canRedo())
            c().redo();
    }
}

TEST_F(ProjectFlowsTest, AnExportOfAReopenedProjectIsNamedAfterItAndProposedBesideIt)
{
    Document doc;
    doc.docSize = QSizeF(64, 48);
    doc.layers.push_back(std::make_shared<TextLayer>(1, QStringLiteral("Titre"), QStringLiteral("Salut")));
    const QString path = dir.filePath(QStringLiteral("proj.ora"));
    writeProjectFile(doc, path);
    request.set(path);
    settle();
    // exportAnswer is unset, so the export is cancelled at the dialog; the proposal is all that is
    // checked, and nothing needs settling.
    page->files().save();
    EXPECT_EQ(prompts->asked.last(), QStringLiteral("export:proj-lumetra.png"));
    EXPECT_EQ(prompts->exportFolder, QFileInfo(path).absolutePath());
}

// Ctrl+S exports a flat picture and clears the modified mark; the layers are then kept nowhere.
class ExportThenQuit : public PageTest {
protected:
    // Leaves 2 layers, the photo and a text, with modified already false, so a question on closing
    // can come only from layers kept in no project. asked is cleared to leave just what the test
    // itself brings up.
    void exportLayeredWork()
    {
        prompts->openAnswers = {picture(QStringLiteral("photo.png"))};
        page->files().open();
        settle();
        c().addText(QStringLiteral("Bonjour"));
        prompts->exportAnswer = dir.filePath(QStringLiteral("photo-lumetra.png"));
        page->files().save();
        settle();
        ASSERT_FALSE(c().modified);
        prompts->asked.clear();
    }
    const QString layersQuestion =
        QStringLiteral("confirmOrSaveProject:Les calques ne sont pas enregistrés dans un projet. Quitter quand même ?");
};

TEST_F(ExportThenQuit, LayersKeptOnlyByAnExportAreAskedForEachWay)
{
    exportLayeredWork();
    prompts->closeAnswer = CloseAnswer::cancel;
    // The quit callback only counts, so the page outlives each close and the test can close it
    // again.
    page->onWindowClose();
    EXPECT_EQ(prompts->asked, QStringList{layersQuestion});
    EXPECT_EQ(quits, 0);

    // Saving the project from the question writes it, then quits.
    prompts->closeAnswer = CloseAnswer::saveProject;
    prompts->projectAnswer = dir.filePath(QStringLiteral("photo.ora"));
    page->onWindowClose();
    // Quitting waits for the write, so the count is read after settling.
    settle();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(readProjectFile(dir.filePath(QStringLiteral("photo.ora"))).layers.size(), 2u);
    EXPECT_FALSE(c().layersUnsaved());

    // Once a project holds them, quitting asks nothing; an edit makes the work modified again.
    prompts->asked.clear();
    page->onWindowClose();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(quits, 2);
}

TEST_F(ExportThenQuit, AYesQuitsAndAPictureAloneIsNotAsked)
{
    exportLayeredWork();
    prompts->closeAnswer = CloseAnswer::close;
    page->onWindowClose();
    EXPECT_EQ(quits, 1);

    // A lone picture covering the page: the export holds all of it.
    c().deleteSelected();
    // With the text deleted, the photo is the only layer. The deletion is an edit, so this second
    // export is needed to clear the modified mark before closing again.
    page->files().save();
    settle();
    prompts->asked.clear();
    page->onWindowClose();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(quits, 2);
}

TEST_F(ExportThenQuit, OpeningAnotherPictureAsksTooAndACancelledProjectSaveKeepsTheWork)
{
    exportLayeredWork();
    prompts->closeAnswer = CloseAnswer::saveProject;
    prompts->projectAnswer.reset(); // the project dialog is cancelled
    prompts->openAnswers = {picture(QStringLiteral("other.png"))};
    page->files().open();
    settle();
    // The question comes first and the cancelled project dialog after it; that cancel must also
    // call off the opening. The wording differs from the one on quitting.
    EXPECT_EQ(prompts->asked.first(),
              QStringLiteral("confirmOrSaveProject:Les calques ne sont pas enregistrés dans un projet. Fermer le travail quand même ?"));
    EXPECT_EQ(c().doc.layers.size(), 2u) << "the work stays";
    EXPECT_EQ(c().path, dir.filePath(QStringLiteral("photo-lumetra.png")));
}

// A file manager opens a project and pictures at once: the project opens, then the pictures come
// in as a drop on it.
TEST_F(ProjectFlowsTest, FilesGivenWithAProjectLandOnIt)
{
    Document doc;
    doc.docSize = QSizeF(64, 48);
    doc.layers.push_back(std::make_shared<TextLayer>(7, QStringLiteral("Titre"), QStringLiteral("Salut")));
    const QString path = dir.filePath(QStringLiteral("saved.ora"));
    writeProjectFile(doc, path);

    request.set(path);
    // Handed over before settle(), while the project may still be loading, so the pictures have to
    // wait for it.
    request.setDropped({picture(QStringLiteral("a.png")), picture(QStringLiteral("b.png"))});
    settle();
    EXPECT_TRUE(request.dropped().isEmpty());
    EXPECT_EQ(c().projectPath, path);
    // The project's text stays at the bottom, index 0, and the pictures land above it in the order
    // given: 1 + 2 = 3 layers.
    ASSERT_EQ(c().doc.layers.size(), 3u);
    EXPECT_NE(c().doc.layers[0]->asText(), nullptr);
    EXPECT_EQ(c().doc.layers[2]->name, QStringLiteral("b"));
}

TEST_F(ProjectFlowsTest, ABrokenProjectLeavesTheDocumentUntouched)
{
    modify();
    prompts->confirmAnswer = true;
    // The name passes for a project but the content is not a zip, so the failure comes in reading,
    // after the yes to giving up the present work.
    prompts->openAnswers = {file(QStringLiteral("broken.ora"), "not a zip")};
    page->files().open();
    settle();
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_TRUE(c().modified);
    EXPECT_EQ(toastText(), QStringLiteral("Impossible d'ouvrir ce fichier : broken.ora"));
}

} // namespace
} // namespace lumetra::test
