/*
 * Runs the page's open, new, save, drop, add and quit flows and checks what the user is asked,
 * what the title and toast say, and what is left of the document. Answers are set on prompts
 * before a flow starts, and prompts->asked logs the questions in order, so a test can prove that a
 * question came before a file dialog or never came. Loading and writing finish after the call
 * returns, so results are read after settle(). Unless a test sets them, the confirmation is
 * refused and the file dialog is cancelled.
 */
#include "page_fixture.h"

#include "ui/title_bar/title_bar.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::test {
namespace {

const QString kOpenQuestion = QStringLiteral("confirm:Ouvrir une image et fermer le travail en cours ?");

using FileFlowsTest = PageTest;

TEST_F(FileFlowsTest, TitleMarkFollowsModifiedNotUndo)
{
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("Sans titre"));
    modify();
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("Sans titre •"));
    c().undo(); // back to the start, still not saved
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("Sans titre •"));

    // The work is modified at this point, so without the yes on the next line the flow would stop
    // at its question and the title would not change.
    prompts->openAnswers = {picture(QStringLiteral("photo.jpg"))};
    prompts->confirmAnswer = true;
    page->files().open();
    settle();
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("photo.jpg"));

    updateLanguage(QStringLiteral("en"));
    // No layer really moves: a recorded step and its notice are enough to bring the mark back. The
    // file name stays as it is in the new language, while the untitled name below is translated.
    c().checkpoint(steps::layerMoved());
    c().notify(Change::history);
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("photo.jpg •"));
    c().newDocument({100, 100}, std::nullopt);
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("Untitled"));
}

TEST_F(FileFlowsTest, CtrlOAsksBeforeAnyFileDialog)
{
    modify();
    const int layers = int(c().doc.layers.size());
    struct Case {
        bool yes;
        QStringList asked;
    };
    // A refusal must end the flow before the file dialog, so the log holds the question alone.
    // After a yes the log also holds "open", in that order, and the dialog is cancelled because no
    // file was set as its answer.
    for (const Case &k : {Case{false, {kOpenQuestion}}, Case{true, {kOpenQuestion, QStringLiteral("open")}}}) {
        prompts->asked.clear();
        prompts->confirmAnswer = k.yes;
        QTest::keyClick(page, Qt::Key_O, Qt::ControlModifier);
        settle();
        EXPECT_EQ(prompts->asked, k.asked) << k.yes;
        EXPECT_TRUE(c().modified); // "Annuler", or "Oui" and a cancelled dialog: the work is kept
        EXPECT_EQ(int(c().doc.layers.size()), layers);
    }
}

TEST_F(FileFlowsTest, NewDocumentAsksOnlyForUnsavedWork)
{
    page->files().open();
    page->files().newDoc(); // cancelled
    // Neither call asked for confirmation, since nothing was modified. The new document dialog is
    // not in this log; dialogsShown counts it.
    EXPECT_EQ(prompts->asked, QStringList{QStringLiteral("open")});
    EXPECT_EQ(dialogsShown, 1);

    modify();
    // The answer is ready before the refused attempt, so it is the refusal, and not a missing
    // answer, that keeps the dialog count at 1.
    newDocumentAnswer = NewDocumentResult{QSizeF(800, 600), std::nullopt};
    page->files().newDoc(); // "Annuler": no dialog
    EXPECT_EQ(dialogsShown, 1);
    prompts->confirmAnswer = true;
    page->files().newDoc();
    EXPECT_EQ(prompts->asked.back(), QStringLiteral("confirm:Créer un document et fermer le travail en cours ?"));
    EXPECT_EQ(c().doc.docSize, QSizeF(800, 600));
    EXPECT_EQ(c().doc.background, std::nullopt);
    EXPECT_FALSE(c().modified);
}

TEST_F(FileFlowsTest, SuggestedNamesFollowTheSavedPath)
{
    EXPECT_EQ(suggestedExportName(std::nullopt), QStringLiteral("lumetra.png"));
    // The dot in the folder name must not be taken for the start of the extension. The picture's
    // own extension gives way to png.
    EXPECT_EQ(suggestedExportName(QStringLiteral("/a.b/photo.jpg")), QStringLiteral("photo-lumetra.png"));

    prompts->openAnswers = {picture(QStringLiteral("photo.jpg"))};
    page->files().open();
    settle();
    modify();
    const QString target = dir.filePath(QStringLiteral("photo-lumetra.png"));
    prompts->exportAnswer = target;
    page->files().save();
    settle();
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_FALSE(c().modified);
    // The exported file becomes the document's path, and the next suggestion is built from it.
    // That is why the second save below offers photo-lumetra-lumetra.png: the suffix is added
    // again, not recognised.
    EXPECT_EQ(c().path, target);
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("photo-lumetra.png"));
    EXPECT_EQ(toastText(), QStringLiteral("Image enregistrée : ") + target);

    prompts->exportAnswer.reset(); // cancelled: nothing changes
    page->files().save();
    settle();
    EXPECT_EQ(prompts->asked.filter(QStringLiteral("export:")),
              (QStringList{QStringLiteral("export:photo-lumetra.png"), QStringLiteral("export:photo-lumetra-lumetra.png")}));
    EXPECT_EQ(c().path, target);
}

TEST_F(FileFlowsTest, FailedExportKeepsTheWorkUnsavedAndWritesNothing)
{
    modify();
    // A folder that cannot be created: its parent is a file.
    const QString blocked = file(QStringLiteral("plain.txt"), "x") + QStringLiteral("/out.png");
    prompts->exportAnswer = blocked;
    page->files().save();
    settle();
    EXPECT_TRUE(c().modified);
    // The path must not move to the target before the file is written, or a failed save would
    // leave the document named after a file that does not exist.
    EXPECT_EQ(c().path, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(blocked));
    EXPECT_EQ(toastText().toStdString(),
              (QStringLiteral("Impossible d'enregistrer l'image : ") + blocked + QStringLiteral(" (dossier introuvable)"))
                  .toStdString());
}

TEST_F(FileFlowsTest, EditsDuringAnExportStayUnsaved)
{
    modify();
    prompts->exportAnswer = dir.filePath(QStringLiteral("out.png"));
    page->files().save();
    // The busy sign reads how far the export has gone while it runs, and nothing once it is over.
    ASSERT_TRUE(c().busy && c().progress);
    EXPECT_EQ(c().progress->kind(), WorkKind::exportPicture);
    // save() has returned but the export is still running, as the busy check shows. This edit is
    // not in the picture being written, so the end of the export may set the path but must not
    // clear the modified mark.
    modify(); // while the file is written
    settle();
    EXPECT_EQ(c().path, dir.filePath(QStringLiteral("out.png")));
    EXPECT_TRUE(c().modified);
    EXPECT_FALSE(c().busy || c().progress);
}

TEST_F(FileFlowsTest, DropOpensTheFirstImageAndAddsTheRest)
{
    const QString first = picture(QStringLiteral("first.png"), QSize(120, 80));
    // Four files make three layers: the text file is passed over without stopping the rest, and b
    // and c follow the first picture in the order of the drop.
    page->files().drop({first, file(QStringLiteral("notes.txt"), "hello"), picture(QStringLiteral("b.jpg")),
                        picture(QStringLiteral("c.webp"))});
    settle();
    EXPECT_EQ(c().doc.docSize, QSizeF(120, 80));
    EXPECT_EQ(c().path, first);
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("first.png •")); // the added layers are changes
    ASSERT_EQ(c().doc.layers.size(), 3u);
    EXPECT_EQ(c().doc.layers[2]->name, QStringLiteral("c"));
}

TEST_F(FileFlowsTest, BadFilesInADropAreToldAndStopIt)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    // The first picture opens, the 300 bytes of 0xFF fail to decode, and after.png is never
    // reached, so one layer remains instead of two.
    page->files().drop({picture(QStringLiteral("a.png")), file(QStringLiteral("broken.jpg"), QByteArray(300, '\xFF')),
                        picture(QStringLiteral("after.png"))});
    settle();
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_EQ(toastText(), QStringLiteral("Impossible d'ouvrir ce fichier : broken.jpg"));

    // The name looks like a picture but belongs to a folder. Dropped alone it would become the
    // document, so the failure must leave the present one in place.
    page->files().drop({dir.filePath(QStringLiteral("folder.png"))});
    settle();
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_EQ(toastText(), QStringLiteral("Impossible d'ouvrir ce fichier : folder.png"));
}

TEST_F(FileFlowsTest, TruncatedJpegLeavesTheDocumentUntouched)
{
    QFile sample(QStringLiteral(LUMETRA_TEST_DATA "/sample.jpg"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    prompts->openAnswers = {file(QStringLiteral("cut.jpg"), bytes.left(bytes.size() / 3))};
    modify();
    // The user agrees to lose the work, so what keeps the document here is the failed decoding,
    // not a refusal. The old document may be replaced only once the new picture has been read.
    prompts->confirmAnswer = true;
    page->files().open();
    settle();
    EXPECT_EQ(c().doc.layers.size(), 1u); // the text layer of modify()
    EXPECT_TRUE(c().modified);
    EXPECT_EQ(toastText(), QStringLiteral("Impossible d'ouvrir ce fichier : cut.jpg"));
}

TEST_F(FileFlowsTest, OpenRequestIsConsumedWhateverTheAnswer)
{
    modify();
    request.set(picture(QStringLiteral("photo.png")));
    settle();
    // The request is emptied even when the user refuses. The same path can then be set again below
    // and starts a new question.
    EXPECT_EQ(request.value(), std::nullopt);
    EXPECT_EQ(prompts->asked,
              QStringList{QStringLiteral("confirm:Ouvrir cette image et fermer le travail en cours ?")});
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_EQ(c().path, std::nullopt);

    prompts->confirmAnswer = true;
    request.set(dir.filePath(QStringLiteral("photo.png")));
    settle();
    EXPECT_EQ(c().path, dir.filePath(QStringLiteral("photo.png")));
    EXPECT_FALSE(c().modified);
}

TEST_F(FileFlowsTest, AddImageAndViewerNeverAsk)
{
    modify();
    // One answer for each of the two dialogs that follow, both naming the same file. The document
    // is modified, so a flow that guards unsaved work would have asked.
    prompts->openAnswers = {picture(QStringLiteral("extra.png")), dir.filePath(QStringLiteral("extra.png"))};
    page->files().addImage();
    settle();
    EXPECT_EQ(c().doc.layers.back()->name, QStringLiteral("extra"));
    page->files().openInViewer();
    EXPECT_EQ(viewerPaths, QStringList{dir.filePath(QStringLiteral("extra.png"))});
    EXPECT_TRUE(prompts->asked.filter(QStringLiteral("confirm:")).isEmpty());
}

TEST_F(FileFlowsTest, CloseAsksOnlyForUnsavedWork)
{
    struct Case {
        bool modified;
        bool yes;
        int quits;
        int questions;
    };
    // Nothing unsaved: quits without a question. Unsaved and refused: one question and the window
    // stays. Unsaved and agreed: one question, then it quits. An accepted close hides the window,
    // so it is shown again for each case.
    for (const Case &k : {Case{false, false, 1, 0}, Case{true, false, 0, 1}, Case{true, true, 1, 1}}) {
        quits = 0;
        prompts->asked.clear();
        c().modified = k.modified;
        prompts->confirmAnswer = k.yes;
        window.show();
        window.close(); // the window's close button
        EXPECT_EQ(quits, k.quits) << k.modified << k.yes;
        EXPECT_EQ(prompts->asked.size(), k.questions);
        EXPECT_EQ(window.isVisible(), k.quits == 0);
    }
    EXPECT_EQ(prompts->asked.value(0), QStringLiteral("confirm:Quitter sans enregistrer ?"));
}

} // namespace
} // namespace lumetra::test
