/*
 * Checks that ThumbnailLoader never makes the caller wait: a first request returns a null image
 * and queues a decode, ready announces its end, and a later request is answered from the cache.
 * The decoders passed in run on another thread, hence the atomic counters and the mutex. The
 * second test holds one decode back to make the order of the queue visible.
 */
#include "ui/viewer/thumbnail_loader.h"

#include "codecs/image_decoder.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using namespace lumetra;

TEST(ThumbnailLoader, DecodesSmallOnceAndRemembersFailures)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("big.png"));
    QImage(1200, 800, QImage::Format_RGB32).save(good);
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.jpg"));
    QFile out(corrupt);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Begins like a JPEG and then breaks off, so the failure comes from decoding and not from a
    // missing file.
    out.write("\xff\xd8\xff\xe0 not really a jpeg");
    out.close();

    std::atomic<int> calls{0};
    ThumbnailLoader loader([&calls](const QString &path, QSize bound, QSize) {
        ++calls;
        return decodeThumbnail(path, bound);
    });
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    bool failed = true;
    EXPECT_TRUE(loader.thumbnail(good, &failed).isNull()); // queued, not waited for
    EXPECT_FALSE(failed);
    loader.thumbnail(corrupt, &failed);
    // Two signals for two files: a failed decode is announced as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 2; }, 5000));

    const QImage thumb = loader.thumbnail(good, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(thumb.width(), 160);
    // 800 × 160 / 1200 is 106.7, so either way of rounding is accepted.
    EXPECT_NEAR(thumb.height(), 107, 1);
    EXPECT_TRUE(loader.thumbnail(corrupt, &failed).isNull());
    EXPECT_TRUE(failed);
    EXPECT_EQ(calls.load(), 2); // both answers come from the cache now
    EXPECT_EQ(loader.pending(), 0);
}

TEST(ThumbnailLoader, NewestRequestFirstAndOffscreenOnesDropped)
{
    std::atomic<int> calls{0};
    QStringList order;
    QMutex orderLock;
    QSemaphore firstMayFinish; // keeps "0" decoding while the other requests queue up
    ThumbnailLoader loader([&](const QString &path, QSize, QSize) {
        ++calls;
        // Blocks the decoding thread, not the test, which releases it after trimming the queue.
        if (path == QLatin1String("0"))
            firstMayFinish.acquire();
        QMutexLocker lock(&orderLock);
        order.append(path);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return Image(image);
    });
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    bool failed = false;
    for (const char *p : {"0", "1", "2", "3", "4"})
        loader.thumbnail(QString::fromLatin1(p), &failed);
    // "0" started at once; of the rest only "2" and "4" are still on screen.
    loader.keepOnly({QStringLiteral("2"), QStringLiteral("4")});
    firstMayFinish.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.pending() == 0; }, 5000));
    // "1" and "3" were dropped while waiting. Of the two kept, "4" was asked for last and so comes
    // before "2".
    EXPECT_EQ(order, QStringList({QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("2")}));
}
