#include "ui/viewer/display_cache.h"

#include "codecs/image_decoder.h"

#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// A decoder of made-up pictures of 4000 × 3000 that waits for a go and records its calls. The
// path "bad" fails.
struct FakeDecoder {
    QMutex lock;
    QStringList calls;
    QSemaphore go;

    DisplayCache::Decoder decoder()
    {
        return [this](const QString &path, QSize bound) {
            {
                QMutexLocker locked(&lock);
                calls.append(path);
            }
            go.acquire();
            if (path == QLatin1String("bad"))
                throw DecodeError("bad");
            const QSize whole(4000, 3000);
            QImage image(displaySizeWithin(whole, bound), QImage::Format_RGB32);
            image.fill(Qt::gray);
            return DisplayPicture{image, whole};
        };
    }
    QStringList called()
    {
        QMutexLocker locked(&lock);
        return calls;
    }
};

bool held(const DisplayCache &cache, const QString &path) { return cache.picture(path).has_value(); }

} // namespace

TEST(DisplayCache, DecodesTheShownPictureFirstThenTheNeighboursOneAtATime)
{
    FakeDecoder fake;
    DisplayCache cache(fake.decoder());
    cache.want({"a", "b", "c", "z"}, QSize(800, 600));
    // The shown picture and one neighbour side by side, no more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.called().size() == 2; }, 2000));
    QTest::qWait(50);
    QStringList first = fake.called();
    first.sort(); // side by side: either may call first
    EXPECT_EQ(first, QStringList({"a", "b"}));
    EXPECT_TRUE(cache.isDecoding("a"));

    fake.go.release(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "a") && held(cache, "b") && held(cache, "c") && held(cache, "z"); }, 2000));
    EXPECT_EQ(fake.called().mid(2), QStringList({"c", "z"}));
    EXPECT_EQ(cache.picture("a")->image.size(), QSize(800, 600));
    EXPECT_EQ(cache.picture("a")->fullSize, QSize(4000, 3000));

    // Asking again for what is held decodes nothing; a larger view decodes them again, and the
    // smaller pictures serve meanwhile only as stand-ins.
    cache.want({"b", "c", "z", "a"}, QSize(800, 600));
    QTest::qWait(30);
    EXPECT_EQ(fake.called().size(), 4);
    cache.want({"b", "c", "z", "a"}, QSize(1600, 1200));
    EXPECT_FALSE(held(cache, "b"));
    EXPECT_TRUE(cache.anyPicture("b").has_value());
    fake.go.release(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "a") && held(cache, "b") && held(cache, "c") && held(cache, "z"); }, 2000));
    EXPECT_EQ(cache.picture("b")->image.size(), QSize(1600, 1200));
    fake.go.release(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.isIdle(); }, 5000));
}

TEST(DisplayCache, CallsOffTheDecodesTheUserSteppedPast)
{
    DisplayCache::pool().waitForDone(10000); // every worker free, as the count below assumes
    FakeDecoder fake;
    DisplayCache cache(fake.decoder());
    // Stepping quickly through a folder while the decoder is stuck.
    for (int i = 0; i < 30; ++i)
        cache.want({QString::number(i), QString::number(i + 1), QString::number(i + 2), QString::number(i - 1)}, QSize(400, 300));
    fake.go.release(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "29"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "30") && held(cache, "31") && held(cache, "28"); }, 5000));
    // Only those a worker had taken up before the user moved on were decoded (one per worker),
    // besides the last neighbourhood.
    const QStringList called = fake.called();
    const QStringList last{"29", "30", "31", "28"};
    const auto steppedPast = std::count_if(called.cbegin(), called.cend(), [&](const QString &p) { return !last.contains(p); });
    EXPECT_LE(steppedPast, DisplayCache::pool().maxThreadCount()) << called.join(QLatin1Char(' ')).toStdString();
    fake.go.release(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.isIdle(); }, 5000));
}

TEST(DisplayCache, StaysWithinItsBudgetAndRemembersFailures)
{
    FakeDecoder fake;
    fake.go.release(1000);
    const qint64 onePicture = 800 * 600 * 4;
    DisplayCache cache(fake.decoder(), onePicture * 3);
    cache.want({"a", "b", "c", "d"}, QSize(800, 600)); // the budget holds three of them
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "a") && held(cache, "b") && held(cache, "c"); }, 2000));
    QTest::qWait(50);
    EXPECT_FALSE(fake.called().contains("d"));
    EXPECT_LE(cache.bytesHeld(), onePicture * 3);

    // Moving on: what is no longer wanted goes first.
    cache.want({"e", "f"}, QSize(800, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "e") && held(cache, "f"); }, 2000));
    EXPECT_LE(cache.bytesHeld(), onePicture * 3);
    EXPECT_EQ(int(held(cache, "a")) + int(held(cache, "b")) + int(held(cache, "c")), 1);

    // A screen so large that one picture exceeds the budget still shows the current one.
    cache.want({"g", "h"}, QSize(4000, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(cache, "g"); }, 2000));
    QTest::qWait(50);
    EXPECT_FALSE(fake.called().contains("h"));

    cache.want({"bad"}, QSize(800, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.hasFailed("bad"); }, 2000));
    const int calls = int(fake.called().size());
    cache.want({"bad"}, QSize(800, 600));
    QTest::qWait(30);
    EXPECT_EQ(fake.called().size(), calls);
    fake.go.release(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.isIdle(); }, 5000));
}
