// Unsaved work left by a run that is gone, offered at the first show and answered each way; this
// run's copy removed when the user ends the work on purpose.

#include "page_fixture.h"

#include "files/document_json.h"
#include "support/left_behind.h"
#include "support/small_disk.h"
#include "ui/editor/page_recovery.h"
#include "ui/title_bar/drag_area.h"
#include "ui/title_bar/title_bar.h"

#include <QDir>
#include <QLockFile>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <set>

namespace lumetra::test {
namespace {

// Recovery files hold a layer count and the files the work came from, one per line ("3\n\n"); "bad"
// cannot be read.
class RecoveryFlowTest : public PageTest {
protected:
    // Order matters here: `folder` has to be set before adjustOptions copies it, and the left file
    // has to be on disk before the page looks for one. `dir` is therefore used ahead of the base
    // SetUp.
    void SetUp() override
    {
        folder = dir.filePath(QStringLiteral("recovery"));
        if (leftContent)
            orphan = leaveRecoveryFile(folder, QStringLiteral("1-1"), *leftContent);
        PageTest::SetUp();
    }
    void adjustOptions(EditorPageOptions &options) override
    {
        RecoveryOptions recovery;
        recovery.folder = folder;
        // The lambda holds `this`, so it looks up `writeHook` at each write. A test can install a
        // hook after the page exists, provided it does so before it causes a write.
        recovery.write = [this](const Document &document, const WorkOrigin &origin, const KeptHistory &,
                                const QString &path) {
            if (writeHook)
                writeHook();
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write");
            // A missing path is written as an empty line. Three layers without any origin give
            // "3\n\n", which is the same content LeftWork leaves behind.
            out.write(QByteArray::number(qsizetype(document.layers.size())) + '\n' +
                      origin.picturePath.value_or(QString()).toUtf8() + '\n' +
                      origin.projectPath.value_or(QString()).toUtf8());
        };
        recovery.read = [](const QString &path, const std::shared_ptr<TileStore> &) {
            QFile in(path);
            // A file that cannot be opened reads as empty bytes. These are not "bad", so they go
            // on as work with no layers: the first line is empty and toInt() gives 0.
            const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            if (bytes == "bad")
                throw DocumentFormatError("not a project file");
            const QList<QByteArray> lines = bytes.split('\n');
            RecoveredWork work;
            // Identifiers run from 1 to the count, so "3" gives layers 1, 2 and 3. The check for
            // unique identifiers in LeftWork builds on that.
            for (int id = 1; id <= lines.value(0).toInt(); ++id)
                work.document.layers.push_back(
                    std::make_shared<TextLayer>(id, QStringLiteral("T"), QStringLiteral("t"), 10, 10));
            // An empty or absent line means no path. "3\n\n" splits into "3", "" and "", so both
            // origins become nullopt, while "2\n/pictures/photo.jpg\n/pictures/proj.ora" fills
            // both.
            const auto pathAt = [&](int line) {
                const QString text = QString::fromUtf8(lines.value(line));
                return text.isEmpty() ? std::nullopt : std::optional(text);
            };
            work.origin = {pathAt(1), pathAt(2)};
            return work;
        };
        // `answer` is read when the question comes up, so a test can change it between two offers.
        // The count goes up before the answer is returned: `asked > 0` does not yet mean the
        // answer was acted on.
        recovery.ask = [this](QWidget *) {
            ++asked;
            return answer;
        };
        options.recovery = recovery;
        // The copy shares its `abandoned` flag with the options given to the page, because copying
        // a shared_ptr copies the pointer and not the flag. QuittingCallsOffTheCopyUnderWay
        // watches the flag through it.
        recoveryOptions = recovery;
    }
    // Passes at once when nothing was left, as no question is to be expected then.
    void waitForTheOffer() { ASSERT_TRUE(QTest::qWaitFor([&] { return asked > 0 || !leftContent; }, 5000)); }
    QString ownPath() const { return page->recovery()->folder().ownPath(); }

    // Derived fixtures set this in their constructors, which run before SetUp reads it. Left
    // unset, no recovery file is written and `orphan` stays empty.
    std::optional<QByteArray> leftContent;
    RecoveryOptions recoveryOptions;
    std::function<void()> writeHook; // runs on the autosave worker at the start of each write
    RestoreAnswer answer = RestoreAnswer::restore;
    QString folder;
    QString orphan;
    int asked = 0;
};

class LeftWork : public RecoveryFlowTest {
protected:
    LeftWork() { leftContent = "3\n\n"; }
};

class LeftWorkWithItsFiles : public RecoveryFlowTest {
protected:
    LeftWorkWithItsFiles() { leftContent = "2\n/pictures/photo.jpg\n/pictures/proj.ora"; }
};

TEST_F(LeftWorkWithItsFiles, RestoredWorkKeepsItsPictureAndProjectAndIsStillModified)
{
    waitForTheOffer();
    // A second wait is needed, since the offer is counted before the restored layers reach the
    // document.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().doc.layers.size() == 2; }, 5000));
    EXPECT_EQ(c().path, QStringLiteral("/pictures/photo.jpg"));
    EXPECT_EQ(c().projectPath, QStringLiteral("/pictures/proj.ora"));
    EXPECT_TRUE(c().modified);
    EXPECT_TRUE(c().layersUnsaved()) << "what the project file holds is not known";
    page->files().save();
    // Saving restored work asks for an export name made from the picture's own, photo.jpg giving
    // photo-lumetra.png.
    EXPECT_EQ(prompts->asked.last(), QStringLiteral("export:photo-lumetra.png"));
}

TEST_F(LeftWork, RestoredAsModifiedWorkThatBecomesThisRunsCopy)
{
    waitForTheOffer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().doc.layers.size() == 3; }, 5000));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(c().modified);
    EXPECT_FALSE(c().path);
    EXPECT_FALSE(c().projectPath);
    EXPECT_TRUE(page->title().endsWith(QStringLiteral(" •")));
    EXPECT_FALSE(QFile::exists(orphan));
    // Checked without a further wait: once the layers are there, the old file is gone and this
    // run's copy already stands in its place.
    EXPECT_TRUE(QFile::exists(ownPath()));
    // A new layer takes an identifier none of the restored ones has.
    c().addText(QStringLiteral("four"));
    // Three restored layers and the new text must give four different identifiers. If the new one
    // reused 1, 2 or 3, the set would hold only three.
    std::set<int> ids;
    for (const LayerPtr &layer : c().doc.layers)
        ids.insert(layer->id);
    EXPECT_EQ(ids.size(), 4u);
}

class LeftWorkDiscarded : public RecoveryFlowTest {
protected:
    LeftWorkDiscarded()
    {
        leftContent = "3\n\n";
        answer = RestoreAnswer::discard;
    }
};

TEST_F(LeftWorkDiscarded, RemovedAndClosingTheOfferKeepsItForTheNextStart)
{
    waitForTheOffer();
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(c().doc.layers.empty());
    EXPECT_FALSE(c().modified);

    answer = RestoreAnswer::later;
    // A second left file under another name, offered by calling offer() directly. The question is
    // asked within that call, so `asked` can be checked on the next line.
    const QString kept = leaveRecoveryFile(folder, QStringLiteral("2-2"), "2\n\n");
    page->recovery()->offer();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(c().doc.layers.empty());
    // Stands in for another start on the same folder. It can take the file only if the page gave
    // up its lock after the answer "later".
    RecoveryFolder nextStart(folder);
    EXPECT_TRUE(nextStart.takeOrphan()) << "its lock was let go";
}

class LeftUnreadableWork : public RecoveryFlowTest {
protected:
    LeftUnreadableWork() { leftContent = "bad"; }
};

TEST_F(LeftUnreadableWork, IsSetAsideWithOneLineAndNothingChanges)
{
    waitForTheOffer();
    // The unreadable file is renamed with ".bad" added, not deleted, so its content stays on disk
    // while the original path disappears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(orphan + QStringLiteral(".bad")); }, 5000));
    EXPECT_EQ(toastText(), QStringLiteral("Impossible de restaurer le travail non enregistré : not a project file"));
    EXPECT_FALSE(c().modified);
    EXPECT_FALSE(QFile::exists(orphan));
}

class NothingLeft : public RecoveryFlowTest {};

TEST_F(NothingLeft, NoOfferAndTheCopyGoesOnlyWhenTheUserEndsTheWork)
{
    // That no offer comes can only be seen by giving it time to come, hence the short fixed wait.
    QTest::qWait(50);
    EXPECT_EQ(asked, 0);
    page->recovery()->autosave()->setDelays(20, 20);
    // Both conditions count: the file may already be visible while the worker is still busy, and
    // the next steps need a finished copy.
    const auto written = [&] {
        return QTest::qWaitFor([&] { return QFile::exists(ownPath()) && !page->recovery()->autosave()->writing(); }, 5000);
    };
    modify();
    ASSERT_TRUE(written());

    prompts->confirmAnswer = false; // "Quitter sans enregistrer ?" answered no: the work stays
    page->onWindowClose();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(QFile::exists(ownPath()));

    prompts->confirmAnswer = true;
    page->onWindowClose();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(QFile::exists(ownPath()));
}

// Quitting without saving while this run's copy is being written tells that write to stop: the
// copy would be removed at once, and a large picture's encoding would hold the quit for seconds.
TEST_F(NothingLeft, QuittingCallsOffTheCopyUnderWay)
{
    Autosave *autosave = page->recovery()->autosave();
    ASSERT_NE(autosave, nullptr);
    autosave->setDelays(20, 20);
    // Atomic because the autosave worker sets them while the test's thread reads them.
    std::atomic<bool> writing{false}, calledOff{false};
    const std::shared_ptr<std::atomic<bool>> abandoned = recoveryOptions.abandoned;
    // The hook refers to the test's local variables, so the worker must be out of it before the
    // test returns. It is installed before modify(), so no write is reading it while it is being
    // assigned.
    writeHook = [&, abandoned] {
        writing = true;
        // Holds the write open until it is called off, for at most 500 × 10 ms = 5 s, so a missing
        // signal fails the test instead of hanging it.
        for (int i = 0; i < 500 && !abandoned->load(); ++i)
            QThread::msleep(10);
        calledOff = abandoned->load();
        // Throwing here leaves the write function before it opens the file, so nothing reaches the
        // disk.
        if (calledOff)
            throw std::runtime_error("called off");
    };
    modify();
    // The window is closed only once the worker is inside the hook. Closing earlier would test a
    // quit with no write under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return writing.load(); }, 5000));
    prompts->confirmAnswer = true;
    page->onWindowClose();
    EXPECT_EQ(quits, 1);
    // No wait comes before these checks: when onWindowClose returns, the worker must have seen the
    // flag and stopped.
    EXPECT_TRUE(calledOff);
    EXPECT_FALSE(autosave->writing());
    EXPECT_FALSE(QFile::exists(ownPath()));
}

TEST_F(NothingLeft, ANewDocumentRemovesTheCopy)
{
    page->recovery()->autosave()->setDelays(20, 20);
    modify();
    // Waits for the file alone, so the new document may arrive while the worker is still
    // finishing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ownPath()); }, 5000));
    prompts->confirmAnswer = true;
    newDocumentAnswer = NewDocumentResult{QSizeF(100, 100), std::nullopt};
    page->files().newDoc();
    // The worker has to be idle before the file's absence means anything, as a write still running
    // could put the copy back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->recovery()->autosave()->writing(); }, 5000));
    EXPECT_FALSE(QFile::exists(ownPath()));
}

#ifdef Q_OS_UNIX
// The settings folder on a disk that fills up: the real project writer fails there.
class FullDiskRecovery : public PageTest {
protected:
    void adjustOptions(EditorPageOptions &options) override
    {
        // Starts from the program's own recovery options and replaces only the folder and the
        // question, so the real writer meets the full disk.
        RecoveryOptions recovery = programRecovery();
        recovery.folder = disk.filePath(QStringLiteral("recovery"));
        recovery.ask = [](QWidget *) { return RestoreAnswer::later; };
        options.recovery = recovery;
    }
    // No warning reads as an empty string, which is what the tests compare with once the work is
    // protected again.
    QString sign() const { return page->titleBar()->dragArea()->warning().value_or(QString()); }
    SmallDisk disk;
};

TEST_F(FullDiskRecovery, TheUserIsToldOnceTheWorkIsUnprotectedUntilAWriteSucceeds)
{
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    Autosave &autosave = *page->recovery()->autosave();
    autosave.setDelays(20, 20);
    QSignalSpy failed(&autosave, &Autosave::failed);
    // Filled after the page has set up its folder, so autosave exists and only its writes fail.
    // FullFromTheStart fills the disk earlier and gets no autosave at all.
    disk.fill();
    modify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1 && !autosave.writing(); }, 5000));
    EXPECT_EQ(toastText(), QStringLiteral("Travail non protégé : la copie de secours ne peut pas être écrite (disque plein)."));
    EXPECT_EQ(sign(), QStringLiteral("Non protégé"));
    EXPECT_EQ(page->titleBar()->dragArea()->toolTip(), toastText());
    // The sign and its tooltip are worded again when the language changes, without another failed
    // write.
    updateLanguage(QStringLiteral("en"));
    EXPECT_EQ(sign(), QStringLiteral("Not protected"));
    EXPECT_EQ(page->titleBar()->dragArea()->toolTip(),
              QStringLiteral("Work not protected: the recovery copy cannot be written (disk full)."));

    // Told once per run of failures: the next failing write leaves the message alone.
    page->toastBar()->hide();
    // The second failure still emits `failed`, so the spy reaches 2. The hidden message must stay
    // hidden while the sign remains.
    modify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 2 && !autosave.writing(); }, 5000));
    EXPECT_EQ(toastText(), QString());
    EXPECT_EQ(sign(), QStringLiteral("Not protected"));

    disk.empty();
    // Space alone does not clear the warning: another change is needed to cause a write, and that
    // write's success removes the sign and the tooltip.
    modify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(page->recovery()->folder().ownPath()) && !autosave.writing(); }, 5000));
    EXPECT_EQ(sign(), QString());
    EXPECT_EQ(page->titleBar()->dragArea()->toolTip(), QString());
}

class FullFromTheStart : public FullDiskRecovery {
protected:
    void SetUp() override
    {
        // The disk must be full before the base SetUp makes the page, so that claiming the
        // recovery folder is what fails.
        disk.fill();
        FullDiskRecovery::SetUp();
    }
};

// A folder that cannot be claimed keeps no copy at all: said at the start, and signed.
TEST_F(FullFromTheStart, AFolderThatCannotBeUsedIsToldAtTheStart)
{
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    ASSERT_FALSE(page->recovery()->autosave());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastText().isEmpty(); }, 5000));
    EXPECT_EQ(toastText(), QStringLiteral("Travail non protégé : le dossier de la copie de secours ne peut pas être utilisé."));
    EXPECT_EQ(sign(), QStringLiteral("Non protégé"));
}
#endif

} // namespace
} // namespace lumetra::test
