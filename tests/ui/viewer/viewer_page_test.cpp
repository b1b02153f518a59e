/*
 * Drives a real viewer page with key, wheel and mouse events and checks what it lists, shows and
 * reports. Most tests write pictures into the fixture's temporary folder, open a page on one of
 * them and read back its index, file list, information line and picture area. Decoding runs on
 * worker threads, so a test waits with decoded() or unreadable() before it relies on a size or an
 * error text. Where a decoder blocks on a semaphore local to the test, the test releases it with
 * permits to spare and calls settled() before that local goes away.
 */
#include "viewer_fixture.h"

#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "ui/viewer/image_view.h"
#include "ui/viewer/info_line.h"
#include "ui/window/window_service.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <QWheelEvent>

using namespace lumetra;

TEST_F(ViewerFolder, ListsThePicturesOfTheFolderCaseInsensitively)
{
    // Both the suffix and the order are put to the test: ".PNG" must count as a picture, and a
    // case-sensitive sort would place "B.jpg" before "a.png".
    picture(QStringLiteral("c.PNG"));
    const QString b = picture(QStringLiteral("B.jpg"), QSize(4, 3), "JPG");
    picture(QStringLiteral("a.png"));
    file(QStringLiteral("notes.txt"), "hello");
    QDir(dir.path()).mkdir(QStringLiteral("d.png")); // a folder, not a picture
    auto page = open(b);
    QStringList names;
    for (const QString &f : page->files())
        names.append(QFileInfo(f).fileName());
    EXPECT_EQ(names, QStringList({QStringLiteral("a.png"), QStringLiteral("B.jpg"), QStringLiteral("c.PNG")}));
    EXPECT_EQ(page->index(), 1);
    EXPECT_EQ(page->title(), QStringLiteral("B.jpg – Viewer"));
}

TEST_F(ViewerFolder, KeysStepWithWrapAround)
{
    // Three pictures are enough to tell a wrap from a plain step in both directions.
    for (const char *n : {"a.png", "b.png", "c.png"})
        picture(QString::fromLatin1(n));
    auto page = open(dir.filePath(QStringLiteral("a.png")));
    struct Step {
        Qt::Key key;
        int index;
    };
    // The steps form one sequence, each starting where the last one ended: from 0, Left wraps to
    // 2, Right wraps back to 0, PageDown and PageUp go to 1 and 0, PageUp wraps to 2, Home gives
    // 0, End gives 2 and Right wraps to 0.
    const Step steps[] = {
        {Qt::Key_Left, 2},     {Qt::Key_Right, 0}, {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0},
        {Qt::Key_PageUp, 2},   {Qt::Key_Home, 0},  {Qt::Key_End, 2},      {Qt::Key_Right, 0},
    };
    for (const Step &s : steps) {
        QTest::keyClick(page.get(), s.key);
        EXPECT_EQ(page->index(), s.index) << "after key " << s.key;
    }

    // The last step left the page on index 0, so Return must hand the first file to onEdit, and
    // exactly once.
    QTest::keyClick(page.get(), Qt::Key_Return);
    EXPECT_EQ(edited, QStringList({page->files()[0]}));
}

// A picture deleted from the folder while the viewer is open is dropped from the list when the
// viewer steps to it, in either direction, decoded ahead or not.
TEST_F(ViewerFolder, StepsOverPicturesDeletedMeanwhile)
{
    for (const char *n : {"a.png", "b.png", "c.png", "d.png"})
        picture(QString::fromLatin1(n));
    auto page = open(dir.filePath(QStringLiteral("a.png")));
    ASSERT_TRUE(decoded(*page));
    ASSERT_TRUE(settled(*page)); // b, c and d decoded ahead
    QFile::remove(dir.filePath(QStringLiteral("b.png")));
    QFile::remove(dir.filePath(QStringLiteral("d.png")));

    // Right from a meets b, which is gone, and goes on to c. Only b is dropped so far: d has not
    // been stepped to, so the list is a, c, d and c is 2 of 3.
    QTest::keyClick(page.get(), Qt::Key_Right);
    EXPECT_EQ(QFileInfo(page->current()).fileName().toStdString(), "c.png");
    EXPECT_EQ(page->files().size(), 3);
    EXPECT_TRUE(page->infoText().endsWith(QStringLiteral("2 / 3"))) << page->infoText().toStdString();
    // The first Left goes from c to a; the second wraps to the end of the list, where d was.
    QTest::keyClick(page.get(), Qt::Key_Left);
    QTest::keyClick(page.get(), Qt::Key_Left); // over d, gone too, to c again
    EXPECT_EQ(QFileInfo(page->current()).fileName().toStdString(), "c.png");
    EXPECT_EQ(page->files().size(), 2);
    // With a and c left, c is already the last entry, so End has to stay on it.
    QTest::keyClick(page.get(), Qt::Key_End);
    EXPECT_EQ(QFileInfo(page->current()).fileName().toStdString(), "c.png");
    EXPECT_TRUE(settled(*page));
}

TEST_F(ViewerFolder, AHeldKeyStepsOnceHoweverTheServerRepeatsIt)
{
    for (int i = 0; i < 6; ++i)
        picture(QStringLiteral("p%1.png").arg(i));
    auto page = open(dir.filePath(QStringLiteral("p0.png")));
    // Builds each event by hand, because the test needs to choose the timestamp and the
    // auto-repeat mark. sendEvent() delivers it before returning, so the index can be read
    // straight afterwards.
    const auto send = [&](QEvent::Type type, quint64 time, bool marked = false) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, QString(), marked);
        event.setTimestamp(time);
        QApplication::sendEvent(page.get(), &event);
    };
    // Repeats Qt marks itself.
    send(QEvent::KeyPress, 1000);
    // The marked release and press in the middle belong to the hold, so the four events make one
    // step, from 0 to 1.
    send(QEvent::KeyRelease, 1030, true);
    send(QEvent::KeyPress, 1030, true);
    send(QEvent::KeyRelease, 1060);
    EXPECT_EQ(page->index(), 1);
    // Presses alone while the key stays down (detectable auto-repeat).
    send(QEvent::KeyPress, 2000);
    send(QEvent::KeyPress, 2030);
    send(QEvent::KeyPress, 2060);
    send(QEvent::KeyRelease, 2090);
    EXPECT_EQ(page->index(), 2);
    // Release and press pairs of one instant that Qt left unmarked.
    send(QEvent::KeyPress, 3000);
    // Release and press share the time 3030, and again 3060, which is what tells a repeat from two
    // real presses. The whole run counts as one step, from 2 to 3.
    send(QEvent::KeyRelease, 3030);
    send(QEvent::KeyPress, 3030);
    send(QEvent::KeyRelease, 3060);
    send(QEvent::KeyPress, 3060);
    send(QEvent::KeyRelease, 3090);
    EXPECT_EQ(page->index(), 3);
    // Quick separate presses all count, and so does a press after the focus came back.
    send(QEvent::KeyPress, 4000);
    // Here 40 ms lie between the release and the next press, so both presses count: 3 to 4, then 4
    // to 5.
    send(QEvent::KeyRelease, 4040);
    send(QEvent::KeyPress, 4080);
    EXPECT_EQ(page->index(), 5);
    // The press at 4080 never got its release. Losing the focus has to end that hold, or the press
    // at 5000 would pass for a repeat; as it counts, the page wraps from 5, the last of six, to 0.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(page.get(), &out); // the release went elsewhere
    send(QEvent::KeyPress, 5000);
    EXPECT_EQ(page->index(), 0);
}

TEST_F(ViewerFolder, OnePictureStaysOneOfOne)
{
    const QString only = picture(QStringLiteral("only.png"), QSize(3, 2));
    auto page = open(only);
    ASSERT_TRUE(decoded(*page));
    QTest::keyClick(page.get(), Qt::Key_Right);
    QTest::keyClick(page.get(), Qt::Key_Left);
    // With a single entry, a step in either direction wraps onto the same picture.
    EXPECT_EQ(page->current(), only);
    ASSERT_TRUE(decoded(*page));
    // A 3 × 2 picture takes fewer than 512 bytes here, which rounds down to 0 Ko.
    EXPECT_EQ(page->infoText(), QStringLiteral("only.png   ·   3 × 2 px   ·   0 Ko   ·   1 / 1"));
}

TEST_F(ViewerFolder, InformationLineShowsDimensionsOnceDecoded)
{
    picture(QStringLiteral("a.png"));
    const QString big = picture(QStringLiteral("b.png"), QSize(300, 200));
    // 1572864 is 1.5 times 1048576, hence the "1.5 Mo" expected below.
    file(QStringLiteral("c.png"), QByteArray(1572864, 'x')); // not a picture, 1.5 Mo

    // Holds back the decode of b.png, so that the line can be read in the state before its
    // dimensions are known.
    QSemaphore release;
    ViewerOptions options;
    options.decoder = [&release, big](const QString &path, QSize bound) {
        if (path == big)
            release.acquire();
        return decodeForDisplay(path, bound);
    };
    auto page = open(big, options);
    const QString size = formatFileSize(QFileInfo(big).size());
    // Size and position come from the folder and not from the decode, so they are there already;
    // only the dimensions are left out.
    EXPECT_EQ(page->infoText(), QStringLiteral("b.png   ·   ") + size + QStringLiteral("   ·   2 / 3"));
    release.release();
    ASSERT_TRUE(decoded(*page));
    EXPECT_EQ(page->infoText(), QStringLiteral("b.png   ·   300 × 200 px   ·   ") + size + QStringLiteral("   ·   2 / 3"));

    // c.png has the name of a picture but not the content: it stays in the list and counts as 3 of
    // 3, while its line never gets dimensions.
    QTest::keyClick(page.get(), Qt::Key_Right);
    ASSERT_TRUE(unreadable(*page));
    EXPECT_EQ(page->infoText(), QStringLiteral("c.png   ·   1.5 Mo   ·   3 / 3"));
    EXPECT_EQ(page->findChild<ImageView *>()->errorText(), QStringLiteral("Unreadable image"));
    // Spare permits, in case b.png is decoded once more: a worker left waiting on the semaphore
    // would make settled() run out of time.
    release.release(100);
    EXPECT_TRUE(settled(*page));
}

TEST(ViewerSizeText, KilobytesUpToOneMebibyteThenMegabytes)
{
    struct Case {
        qint64 bytes;
        const char *text;
    };
    // The values sit on both sides of each rounding edge. 511 / 1024 is just under a half and
    // gives 0, 512 gives 1. 1048576 is still written in Ko and one byte more switches to Mo. 9.95
    // × 1048576 is 10433331.2, so 10433331 gives 9.9 and 10433332 gives 10.0. There is no larger
    // unit: 5 × 1024 Mo stays 5120.0 Mo.
    const Case cases[] = {
        {0, "0 Ko"},           {511, "0 Ko"},        {512, "1 Ko"},           {1024, "1 Ko"},
        {1048575, "1024 Ko"},  {1048576, "1024 Ko"}, {1048577, "1.0 Mo"},     {1572864, "1.5 Mo"},
        {2400000, "2.3 Mo"},   {10433331, "9.9 Mo"}, {10433332, "10.0 Mo"},   {5368709120LL, "5120.0 Mo"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFileSize(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(ViewerFolder, MissingFileOrFolderShowsThePathAlone)
{
    // The folder "gone" does not exist either, so there is nothing to list and the path itself
    // becomes the only entry.
    const QString missing = dir.filePath(QStringLiteral("gone/photo.jpg"));
    auto page = open(missing);
    EXPECT_EQ(page->files(), QStringList({missing}));
    ASSERT_TRUE(unreadable(*page));
    EXPECT_EQ(page->infoText(), QStringLiteral("photo.jpg   ·   0 Ko   ·   1 / 1"));

    // The second page covers the other case, a folder that exists but holds no picture. The
    // language is changed before the page is built, and SetUp() puts "en" back for the next test
    // of the fixture.
    Settings::instance().lang = QStringLiteral("fr");
    auto french = open(dir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(unreadable(*french));
    EXPECT_EQ(french->findChild<ImageView *>()->errorText(), QStringLiteral("Image illisible"));
    EXPECT_EQ(french->title(), QStringLiteral("readme.txt – Visionneuse"));
}

TEST_F(ViewerFolder, ANonPictureInAFolderOfPicturesOpensOnTheFirst)
{
    picture(QStringLiteral("b.png"));
    picture(QStringLiteral("a.png"));
    // notes.txt is not in the list, so there is no index to open on and the page falls back to 0.
    // That is a.png by name, although b.png was written first.
    auto page = open(file(QStringLiteral("notes.txt"), "hi"));
    EXPECT_EQ(page->index(), 0);
    EXPECT_EQ(QFileInfo(page->current()).fileName(), QStringLiteral("a.png"));
}

TEST_F(ViewerFolder, SlideshowTicksWrapAndStop)
{
    for (const char *n : {"a.png", "b.png", "c.png"})
        picture(QString::fromLatin1(n));
    // Without options the interval is 3000 ms. This page is a temporary and is gone at the end of
    // the statement.
    EXPECT_EQ(open(dir.filePath(QStringLiteral("a.png")))->slideshowInterval(), 3000);

    ViewerOptions options;
    // A short interval lets the show go round the folder well within the time limits below.
    options.slideshowIntervalMs = 30;
    auto page = open(dir.filePath(QStringLiteral("b.png")), options);
    QTest::keyClick(page.get(), Qt::Key_Space);
    EXPECT_TRUE(page->isSlideshowRunning());
    // b → c → a (wrapped) → b
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->index() == 2; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->index() == 0; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->index() == 1; }, 2000));
    QTest::keyClick(page.get(), Qt::Key_Space);
    EXPECT_FALSE(page->isSlideshowRunning());
    const int stoppedAt = page->index();
    // 150 ms is five intervals. If the show still ran, about five more ticks would take index 1 to
    // 0 among three pictures.
    QTest::qWait(150);
    EXPECT_EQ(page->index(), stoppedAt);
}

// Full screen goes through the window service, which serves one window at a time.
struct WindowServiceFor {
    // Lends the window to the service for the lifetime of this object. Declare it after the window
    // or page it is given: it is then destroyed first, and the service is cleared while the window
    // still exists.
    explicit WindowServiceFor(QWidget *window) { WindowService::instance().initialise(window); }
    ~WindowServiceFor() { WindowService::instance().initialise(nullptr); }
};

TEST_F(ViewerFolder, FullScreenFollowsF11EscapeAndDoubleClick)
{
    auto page = open(picture(QStringLiteral("a.png")));
    // The page was opened without a parent, so window() is the page itself.
    const WindowServiceFor service(page->window());
    QWidget *toolbarButton = page->findChildren<QPushButton *>().first();
    QTest::keyClick(page.get(), Qt::Key_Escape); // outside full screen: nothing
    EXPECT_FALSE(page->isFull());
    EXPECT_FALSE(page->windowState() & Qt::WindowFullScreen);

    QTest::keyClick(page.get(), Qt::Key_F11);
    EXPECT_TRUE(page->isFull());
    EXPECT_TRUE(page->window()->windowState() & Qt::WindowFullScreen);
    // isVisible() is also false when a parent is hidden, so this holds whether the button or the
    // whole toolbar is hidden.
    EXPECT_FALSE(toolbarButton->isVisible());

    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_FALSE(page->isFull());
    EXPECT_FALSE(page->window()->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(toolbarButton->isVisible());

    auto *view = page->findChild<ImageView *>();
    // The click goes to the picture area, not to the page, and has to enter full screen just as
    // F11 does.
    QTest::mouseDClick(view, Qt::LeftButton);
    EXPECT_TRUE(page->isFull());
}

TEST_F(ViewerFolder, FullScreenTogglesTheTopLevelWindow)
{
    picture(QStringLiteral("a.png"));
    QWidget window;
    window.resize(800, 600);
    ViewerCallbacks callbacks;
    // The window is the parent and deletes the page, so the raw pointer needs no delete.
    auto *page = new ViewerPage(dir.filePath(QStringLiteral("a.png")), callbacks, &window);
    const WindowServiceFor service(&window);
    window.show();
    page->toggleFull();
    // With the page embedded, the state has to change on the window around it, not on the page.
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    page->toggleFull();
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
}

TEST_F(ViewerFolder, ZoomAndRotationAreResetByMovingOn)
{
    picture(QStringLiteral("a.png"));
    picture(QStringLiteral("b.png"));
    auto page = open(dir.filePath(QStringLiteral("a.png")));
    page->rotateLeft();
    EXPECT_EQ(page->quarterTurns(), -1);
    page->zoomIn();
    page->zoomIn();
    // Each step multiplies the scale by 1.25, so two steps give 1.25 × 1.25 = 1.5625.
    EXPECT_NEAR(page->viewTransform().m11(), 1.5625, 1e-9);
    EXPECT_EQ(page->viewTransform().dx(), 0.0); // about the top-left corner
    page->fitToScreen();
    EXPECT_TRUE(page->viewTransform().isIdentity());
    // Zoomed in again, since fitToScreen() has just cleared the scale and the step to b must have
    // one to reset.
    page->zoomIn();
    page->go(+1);
    EXPECT_EQ(page->quarterTurns(), 0);
    EXPECT_TRUE(page->viewTransform().isIdentity());
}

TEST_F(ViewerFolder, WheelZoomStaysWithinBounds)
{
    auto page = open(picture(QStringLiteral("a.png"), QSize(40, 30)));
    ASSERT_TRUE(decoded(*page));
    auto *view = page->findChild<ImageView *>();
    // Sends one event per notch at the centre of the view; 120 is the angle delta Qt uses for one
    // notch of a common wheel, and the sign gives the direction.
    auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPointF at = QRectF(view->rect()).center();
            QWheelEvent event(at, view->mapToGlobal(at), QPoint(),
                              QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &event);
        }
    };
    // Far more notches than the range needs, so the scale must stop at the limit. The way down
    // takes twice as many because it starts from the maximum.
    wheel(60);
    EXPECT_NEAR(page->viewTransform().m11(), ImageView::kMaxScale, 1e-6);
    wheel(-120);
    EXPECT_NEAR(page->viewTransform().m11(), ImageView::kMinScale, 1e-6);
    // One notch up from the minimum has to show at once: the surplus notches sent before must not
    // have piled up beyond the limit.
    wheel(1);
    EXPECT_GT(page->viewTransform().m11(), ImageView::kMinScale);
}

TEST_F(ViewerFolder, ALateDecodeNeverSetsThePictureNowShown)
{
    const QString slow = picture(QStringLiteral("a.png"), QSize(10, 10));
    picture(QStringLiteral("b.png"), QSize(20, 20));
    // slowStarted tells the test that a worker has begun on a.png, and slowGo keeps that worker
    // there.
    QSemaphore slowGo;
    QSemaphore slowStarted;
    ViewerOptions options;
    options.decoder = [&](const QString &path, QSize bound) {
        if (path == slow) {
            slowStarted.release();
            slowGo.acquire();
        }
        return decodeForDisplay(path, bound);
    };
    auto page = open(slow, options);
    // Without this wait the page could move on before a.png was taken up, and there would be no
    // late result to test.
    ASSERT_TRUE(slowStarted.tryAcquire(1, 5000));
    // b.png decodes while a.png still occupies its worker, so 20 × 20 is in place before the 10 ×
    // 10 result comes in.
    QTest::keyClick(page.get(), Qt::Key_Right);
    ASSERT_TRUE(decoded(*page));
    EXPECT_EQ(*page->dimensions(), QSize(20, 20));

    slowGo.release();
    // Let the late result arrive and its continuation run.
    QTest::qWait(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(*page->dimensions(), QSize(20, 20));
    EXPECT_EQ(page->findChild<ImageView *>()->picture().size(), QSize(20, 20));
    EXPECT_EQ(QFileInfo(page->current()).fileName(), QStringLiteral("b.png"));
    EXPECT_TRUE(page->infoText().contains(QStringLiteral("20 × 20 px")));
    // Spare permits, should a.png be decoded again as a neighbour of b.png.
    slowGo.release(100);
    EXPECT_TRUE(settled(*page));
}

TEST_F(ViewerFolder, ButtonsCallTheShell)
{
    auto page = open(picture(QStringLiteral("a.png")));
    QPushButton *edit = nullptr;
    QPushButton *close = nullptr;
    for (QPushButton *b : page->findChildren<QPushButton *>()) {
        // The text alone might match another button, so the height of the parent, 48, picks out
        // the one meant. The English labels rely on the language set in SetUp().
        if (b->text() == QStringLiteral("Edit") && b->parentWidget()->height() == 48)
            edit = b;
        if (b->text() == QStringLiteral("Close"))
            close = b;
    }
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(edited, QStringList({page->current()}));
    // The fixture's onClose only counts, so the page is still alive and its buttons can be
    // examined afterwards.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    // The focus stays with the page, so the keys keep working after a click.
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
}

TEST_F(ViewerFolder, DecodingNeverHoldsTheKeysInAFolderOfHundreds)
{
    // 300 entries, a third of them corrupt; the decoder of the shown picture is stuck.
    for (int i = 0; i < 300; ++i) {
        // The number is padded to three digits, so that the order by name is also the order by
        // number: p002 comes before p010.
        const QString name = QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'));
        // p000, where the page opens, is one of the corrupt files; p299, where it ends, is
        // readable since 299 leaves 2 when divided by 3.
        if (i % 3 == 0)
            file(name, QByteArray("\x89PNG\r\n\x1a\n broken"));
        else
            picture(name, QSize(6, 4));
    }
    QSemaphore stuck;
    std::atomic<bool> onUiThread{false};
    QMutex startedLock;
    QStringList started;
    QThread *ui = QThread::currentThread();
    ViewerOptions options;
    options.decoder = [&](const QString &path, QSize bound) {
        onUiThread = onUiThread || QThread::currentThread() == ui;
        {
            // Several workers append to the list, hence the lock. It is given back before the
            // semaphore is acquired, or one stuck decode would keep the others from recording
            // their names.
            QMutexLocker lock(&startedLock);
            started.append(QFileInfo(path).fileName());
        }
        stuck.acquire();
        return decodeForDisplay(path, bound);
    };
    auto page = open(dir.filePath(QStringLiteral("p000.png")), options);
    EXPECT_EQ(page->files().size(), 300);
    // No permit has been released yet, so a key that waited for a decode would hang here.
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(page.get(), Qt::Key_Right);
    QTest::keyClick(page.get(), Qt::Key_End);
    EXPECT_EQ(page->index(), 299);
    EXPECT_EQ(page->infoText().right(9), QStringLiteral("300 / 300"));
    EXPECT_FALSE(page->dimensions().has_value());

    // Pictures the user left before their decode started are never decoded.
    stuck.release(1000);
    // 1000 permits are more than one for each of the 300 files, so no decode stays blocked from
    // here on.
    ASSERT_TRUE(decoded(*page));
    EXPECT_EQ(*page->dimensions(), QSize(6, 4));
    EXPECT_FALSE(onUiThread.load());
    EXPECT_TRUE(settled(*page));
    // Of the 51 pictures stepped past, only those workers had taken up before the user moved on
    // were decoded: at most one per worker.
    QMutexLocker lock(&startedLock);
    // The picture shown at the end and the neighbours decoded ahead of it: two after it, wrapping
    // to p000 and p001, and one before it. These may decode and are left out of the count.
    const QStringList last{"p299.png", "p000.png", "p001.png", "p298.png"};
    const auto steppedPast = std::count_if(started.cbegin(), started.cend(), [&](const QString &p) { return !last.contains(p); });
    EXPECT_LE(steppedPast, 3) << started.join(QLatin1Char(' ')).toStdString();
}
