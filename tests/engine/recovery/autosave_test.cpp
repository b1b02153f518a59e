// Autosave scheduling with a fake writer: bursts make one write, nothing is taken during a
// gesture, writes never overlap, a failure is retried at the next change, and the file goes
// when the work is saved or discarded.

#include "controller/editor_controller.h"
#include "recovery/autosave.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>
#include <thread>

namespace lumetra {
namespace {

// Writes the layer count into the file; can be made to fail or to wait for a go.
struct FakeWriter {
    std::mutex mutex;
    std::vector<int> layerCounts; // one per finished write, in order
    std::vector<WorkOrigin> origins;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> failuresToCome{0};
    std::atomic<bool> gated{false};
    std::counting_semaphore<16> go{0};
    std::counting_semaphore<16> entered{0};

    void write(const Document &document, const WorkOrigin &origin, const QString &path)
    {
        const int now = ++running;
        mostAtOnce = std::max(mostAtOnce.load(), now);
        entered.release();
        if (gated)
            go.acquire();
        const auto leave = qScopeGuard([this] { --running; });
        if (failuresToCome > 0) {
            --failuresToCome;
            throw std::runtime_error("disk full");
        }
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot open");
        out.write(QByteArray::number(qsizetype(document.layers.size())));
        std::lock_guard lock(mutex);
        layerCounts.push_back(int(document.layers.size()));
        origins.push_back(origin);
    }
    std::vector<int> counts()
    {
        std::lock_guard lock(mutex);
        return layerCounts;
    }
};

class AutosaveTest : public ::testing::Test {
protected:
    AutosaveTest()
    {
        pool.setMaxThreadCount(4); // the autosave itself must keep its writes apart
        autosave.setDelays(30, 10);
    }
    ~AutosaveTest() override
    {
        writer->gated = false;
        writer->go.release(8);
        pool.waitForDone();
    }

    void change() { c.addText(QStringLiteral("x")); }
    bool waitForWrites(size_t n) { return QTest::qWaitFor([&] { return writer->counts().size() >= n && !autosave.writing(); }, 5000); }
    QString fileText()
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("recovery.ora"));
    QThreadPool pool;
    EditorController c;
    std::shared_ptr<FakeWriter> writer = std::make_shared<FakeWriter>();
    Autosave autosave{c, path, [w = writer](const Document &d, const WorkOrigin &o, const KeptHistory &, const QString &p) { w->write(d, o, p); },
                      pool};
};

TEST_F(AutosaveTest, BurstOfChangesMakesOneWriteOfTheLastState)
{
    for (int i = 0; i < 5; ++i)
        change();
    ASSERT_TRUE(waitForWrites(1));
    QTest::qWait(100);
    EXPECT_EQ(writer->counts(), std::vector<int>{5});
    EXPECT_EQ(fileText(), QStringLiteral("5"));
}

TEST_F(AutosaveTest, NothingIsTakenDuringAGestureOrAPixelOperation)
{
    bool gesture = false;
    autosave.setHeld([&gesture] { return gesture; });
    for (bool *hold : {&gesture, &c.busy}) {
        *hold = true;
        const size_t before = writer->counts().size();
        change();
        QTest::qWait(150);
        EXPECT_EQ(writer->counts().size(), before) << (hold == &gesture ? "gesture" : "busy");
        // A layer added mid-gesture is in the write that follows the gesture's end.
        change();
        *hold = false;
        ASSERT_TRUE(waitForWrites(before + 1));
        EXPECT_EQ(writer->counts().back(), int(c.doc.layers.size()));
    }
}

TEST_F(AutosaveTest, OneWriteAtATimeAndAChangeDuringAWriteMakesOneMore)
{
    writer->gated = true;
    change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer->entered.try_acquire(); }, 5000));
    change();
    change();
    QTest::qWait(150); // the second write is due meanwhile, and must wait
    EXPECT_EQ(writer->running.load(), 1);
    writer->gated = false;
    writer->go.release();
    ASSERT_TRUE(waitForWrites(2));
    QTest::qWait(100);
    EXPECT_EQ(writer->counts(), (std::vector<int>{1, 3}));
    EXPECT_EQ(writer->mostAtOnce.load(), 1);
}

// A run of failures leaves the work unprotected once, with its reason, until a write succeeds.
TEST_F(AutosaveTest, FailureIsReportedOnceAndRetriedAtTheNextChange)
{
    QSignalSpy failed(&autosave, &Autosave::failed);
    QSignalSpy protection(&autosave, &Autosave::protectionChanged);
    writer->failuresToCome = 2;
    change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 5000));
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("disk full"));
    EXPECT_EQ(autosave.unprotectedBecause(), QStringLiteral("disk full"));
    EXPECT_EQ(protection.size(), 1);
    QTest::qWait(150);
    EXPECT_TRUE(writer->counts().empty()); // no retry loop on its own
    change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 2 && !autosave.writing(); }, 5000));
    EXPECT_EQ(protection.size(), 1) << "still the same run of failures";
    change();
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(fileText(), QStringLiteral("3"));
    EXPECT_EQ(autosave.unprotectedBecause(), std::nullopt);
    EXPECT_EQ(protection.size(), 2);

    // Saving the work as a project while unprotected: nothing is left to protect.
    writer->failuresToCome = 1;
    change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 3 && !autosave.writing(); }, 5000));
    EXPECT_TRUE(autosave.unprotectedBecause());
    // As a project save leaves it: its text layers are held by the project now.
    c.savedProject = c.doc.copy();
    c.modified = false;
    c.savedProject = c.doc.copy();
    c.notify(Change::history);
    EXPECT_EQ(autosave.unprotectedBecause(), std::nullopt);
    EXPECT_EQ(protection.size(), 4);
}

TEST_F(AutosaveTest, FileGoesWhenTheWorkIsSavedReplacedOrDiscarded)
{
    const std::vector<std::pair<const char *, std::function<void()>>> endings{
        {"saved as a project", [&] {
             c.modified = false;
             c.savedProject = c.doc.copy();
             c.notify(Change::history);
         }},
        {"new document", [&] { c.newDocument(QSizeF(10, 10), std::nullopt); }},
        {"discarded", [&] { autosave.discard(); }},
    };
    for (const auto &[name, end] : endings) {
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && !autosave.writing(); }, 5000)) << name;
        end();
        EXPECT_FALSE(QFile::exists(path)) << name;
        QTest::qWait(80);
        EXPECT_FALSE(QFile::exists(path)) << name << ": nothing written after";
    }
}

TEST_F(AutosaveTest, AnExportKeepsTheCopyOfLayeredWorkAndTheCopySaysWhereTheWorkCameFrom)
{
    c.openImage(Image(QImage(40, 30, QImage::Format_ARGB32)), QStringLiteral("photo"), QStringLiteral("/pictures/photo.png"));
    c.projectPath = QStringLiteral("/projets/photo.ora");
    change();
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(writer->origins.back(),
              (WorkOrigin{QStringLiteral("/pictures/photo.png"), QStringLiteral("/projets/photo.ora")}));

    // Exported: modified is cleared, but the picture keeps neither the text nor the two layers.
    c.modified = false;
    c.notify(Change::history);
    QTest::qWait(80);
    EXPECT_TRUE(QFile::exists(path));

    // A lone picture covering the page is all an export needs to give the work back.
    c.deleteSelected();
    c.modified = false;
    c.notify(Change::history);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AutosaveTest, DiscardDuringAWriteRemovesTheFileOnceTheWriteEnds)
{
    for (bool wait : {false, true}) {
        writer->gated = true;
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return writer->entered.try_acquire(); }, 5000));
        std::thread releaser; // releases the write while discard waits for it
        if (wait)
            releaser = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                writer->go.release();
            });
        autosave.discard(wait);
        if (wait)
            releaser.join();
        else
            writer->go.release();
        writer->gated = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !autosave.writing() && writer->running == 0; }, 5000));
        QTest::qWait(50);
        EXPECT_FALSE(QFile::exists(path)) << (wait ? "waited" : "after the write");
    }
}

} // namespace
} // namespace lumetra
