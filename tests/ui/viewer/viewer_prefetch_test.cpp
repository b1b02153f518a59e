#include "viewer_fixture.h"

#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "ui/viewer/thumbnail_strip.h"

#include <QMutex>
#include <QSemaphore>

using namespace lumetra;

// The neighbours decode ahead, so stepping shows the next picture before any event loop runs.
TEST_F(ViewerFolder, AStepToAPictureDecodedAheadShowsItAtOnce)
{
    for (const char *n : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        picture(QString::fromLatin1(n), QSize(300, 200));
    QMutex lock;
    QStringList decoded;
    ViewerOptions options;
    options.decoder = [&](const QString &path, QSize bound) {
        QMutexLocker locked(&lock);
        decoded.append(QFileInfo(path).fileName());
        return decodeForDisplay(path, bound);
    };
    auto page = open(dir.filePath(QStringLiteral("b.png")), options);
    auto *view = page->findChild<ImageView *>();
    // The shown picture, the two after it and the one before.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMutexLocker locked(&lock);
        return decoded.size() == 4;
    }, 5000));
    QTest::qWait(100);
    {
        QMutexLocker locked(&lock);
        // The shown one first, then the others in turn.
        EXPECT_EQ(decoded, QStringList({"b.png", "c.png", "d.png", "a.png"}));
    }
    page->go(+1);
    EXPECT_TRUE(view->isShowingPicture());
    EXPECT_EQ(page->dimensions(), QSize(300, 200));
    page->go(+1);
    EXPECT_TRUE(view->isShowingPicture());
    page->go(-2);
    page->go(-1);
    EXPECT_TRUE(view->isShowingPicture()); // a: the one before b
    EXPECT_TRUE(settled(*page));
}

// Until the first picture is painted nothing else decodes, and it decodes for the laid-out view
// (the screen's size would be a guess, here narrower than the page).
TEST_F(ViewerFolder, TheFirstPictureDecodesAloneAndForTheViewsOwnSize)
{
    for (const char *n : {"a.png", "b.png", "c.png", "d.png"})
        picture(QString::fromLatin1(n), QSize(1200, 800));
    QMutex lock;
    QStringList decoded;
    QList<QSize> bounds;
    QStringList thumbnails;
    QList<QSize> cells;
    QSemaphore go;
    ViewerOptions options;
    options.decoder = [&](const QString &path, QSize bound) {
        {
            QMutexLocker locked(&lock);
            decoded.append(QFileInfo(path).fileName());
            bounds.append(bound);
        }
        if (path.endsWith(QLatin1String("b.png")))
            go.acquire();
        return decodeForDisplay(path, bound);
    };
    options.thumbnailDecoder = [&](const QString &path, QSize bound, QSize cell) {
        {
            QMutexLocker locked(&lock);
            thumbnails.append(QFileInfo(path).fileName());
            cells.append(cell);
        }
        return decodeScreenThumbnail(path, bound, cell);
    };
    auto page = open(dir.filePath(QStringLiteral("b.png")), options);
    auto *view = page->findChild<ImageView *>();
    QTest::qWait(150);
    {
        QMutexLocker locked(&lock);
        EXPECT_EQ(decoded, QStringList({"b.png"}));
        ASSERT_EQ(bounds.size(), 1);
        EXPECT_EQ(bounds.first(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());
    }
    {
        QMutexLocker locked(&lock);
        EXPECT_TRUE(thumbnails.isEmpty());
    }

    go.release(100);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMutexLocker locked(&lock);
        return decoded.size() == 4;
    }, 5000));
    EXPECT_TRUE(view->hasPaintedShown());
    auto &loader = page->findChild<ThumbnailStrip *>()->loader();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.pending() == 0 && !loader.cached(page->files().first()).isNull(); }, 5000));
    {
        QMutexLocker locked(&lock);
        EXPECT_EQ(decoded, QStringList({"b.png", "c.png", "d.png", "a.png"}));
        // The shown picture's thumbnail was made from it, not decoded from its file again.
        EXPECT_FALSE(thumbnails.isEmpty());
        EXPECT_FALSE(thumbnails.contains(QStringLiteral("b.png")));
        // Each asks for the entry's size in device pixels, which an embedded thumbnail must fill.
        const auto *strip = page->findChild<ThumbnailStrip *>();
        const QSize cell = (QSizeF(ThumbnailStrip::kEntryWidth, ThumbnailStrip::kHeight - 2 * ThumbnailStrip::kPadding) *
                            strip->viewport()->devicePixelRatioF()).toSize();
        for (const QSize &asked : cells)
            EXPECT_EQ(asked, cell);
    }
    const QImage own = loader.cached(page->current());
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own.width(), 160);
    EXPECT_TRUE(settled(*page));
}

// The program starting on a picture builds its viewer long before the window appears: told the
// size it will have, the page decodes its picture at once, for that view.
TEST_F(ViewerFolder, APagePreparedBeforeItIsShownDecodesItsPictureAtOnce)
{
    const QString path = picture(QStringLiteral("a.png"), QSize(1200, 800));
    QMutex lock;
    QList<QSize> bounds;
    ViewerOptions options;
    options.decoder = [&](const QString &p, QSize bound) {
        {
            QMutexLocker locked(&lock);
            bounds.append(bound);
        }
        return decodeForDisplay(p, bound);
    };
    ViewerPage page(path, ViewerCallbacks{}, options);
    page.prepareFor(QSize(900, 600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.displayCache().anyPicture(path).has_value(); }, 5000));
    EXPECT_FALSE(page.isVisible());

    page.show();
    auto *view = page.findChild<ImageView *>();
    EXPECT_TRUE(view->isShowingPicture());
    EXPECT_TRUE(settled(page));
    QMutexLocker locked(&lock);
    ASSERT_EQ(bounds.size(), 1); // shown at the size it was prepared for: not decoded again
    EXPECT_EQ(bounds.first(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());
}

TEST_F(ViewerFolder, ThePictureShowsItsThumbnailUntilItIsDecoded)
{
    const QString a = picture(QStringLiteral("a.png"), QSize(400, 300));
    const QString b = picture(QStringLiteral("b.png"), QSize(400, 300));
    QSemaphore bGo;
    ViewerOptions options;
    options.decoder = [&](const QString &path, QSize bound) {
        if (path == b)
            bGo.acquire();
        return decodeForDisplay(path, bound);
    };
    auto page = open(a, options);
    auto *view = page->findChild<ImageView *>();
    auto *strip = page->findChild<ThumbnailStrip *>();
    ASSERT_TRUE(decoded(*page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip->loader().cached(b).isNull(); }, 5000));

    page->go(+1); // b is still stuck in its decode
    EXPECT_FALSE(view->isShowingPicture());
    EXPECT_FALSE(view->drawnSource().isNull());
    // Drawn fitted in the middle of the view, as the picture will be: not a black view.
    const QImage shot = view->grab().toImage();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 60);

    bGo.release(100);
    ASSERT_TRUE(decoded(*page));
    EXPECT_TRUE(view->isShowingPicture());
    EXPECT_TRUE(settled(*page));
}

TEST_F(ViewerFolder, ZoomingPastTheDisplayPictureBringsTheWholeOne)
{
    const QString big = picture(QStringLiteral("big.png"), QSize(3000, 2000));
    std::atomic<int> wholeDecodes{0};
    ViewerOptions options;
    options.wholeDecoder = [&](const QString &path) {
        ++wholeDecodes;
        return decodeFile(path);
    };
    auto page = open(big, options);
    auto *view = page->findChild<ImageView *>();
    ASSERT_TRUE(decoded(*page));
    EXPECT_EQ(*page->dimensions(), QSize(3000, 2000));
    EXPECT_LT(view->picture().width(), 3000); // decoded for the view, not whole
    QTest::qWait(50);
    EXPECT_EQ(wholeDecodes.load(), 0);

    for (int i = 0; i < 6; ++i)
        page->zoomIn();
    view->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasWholePicture(); }, 5000));
    EXPECT_EQ(view->drawnSource().size(), QSize(3000, 2000));
    EXPECT_EQ(wholeDecodes.load(), 1);

    page->fitToScreen();
    EXPECT_EQ(view->drawnSource().size(), view->picture().size());
    EXPECT_TRUE(settled(*page));
}
