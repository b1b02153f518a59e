// The filter runner: every key on awkward pictures, unknown keys, noise, and the selection merge.

#include "filter_test_support.h"
#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"

#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::filters;
using namespace lumetra::filters::test;

namespace {

// A varied, valid premultiplied picture.
QByteArray varied(int width, int height)
{
    return picture(width, height, [](int x, int y) {
        const int a = 128 + (x * 37 + y * 11) % 128;
        return Pixel{(x * 53 + y * 7) % (a + 1), (x * 13 + y * 29) % (a + 1), (x * 3 + y * 61) % (a + 1), a};
    });
}

// An opaque, coloured picture with edges everywhere, no channel of which spans 0 to 255: every
// filter has something to change in it.
QByteArray detailed(int width, int height)
{
    return picture(width, height, [](int x, int y) {
        return Pixel{40 + (x * 7 + y * 3) % 150, 60 + (x * 5 + y * 11) % 140, 30 + (x * 13 + y * 2) % 160, 255};
    });
}

bool validPremultiplied(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uint8_t *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); i += 4)
        if (d[i] > d[i + 3] || d[i + 1] > d[i + 3] || d[i + 2] > d[i + 3])
            return false;
    return true;
}

// The same pixels in rows of width × 4 + padding bytes, held in storage (which the image reads
// where it lies, so it must outlive it).
Image withPaddedRows(const QByteArray &bytes, int width, int height, int padding, QByteArray &storage)
{
    const qsizetype row = width * 4, stride = row + padding;
    storage = QByteArray(stride * height, char(0xAB));
    for (int y = 0; y < height; ++y)
        std::memcpy(storage.data() + stride * y, bytes.constData() + row * y, size_t(row));
    return Image(QImage(reinterpret_cast<const uchar *>(storage.constData()), width, height, stride, Image::kFormat));
}

} // namespace

TEST(FilterRunner, TableHasTheKeysInOrder)
{
    QStringList keys;
    for (const auto &entry : filterTable())
        keys << QString::fromLatin1(entry.key);
    const QStringList expected = {"flou", "flou+", "nettete", "nettete+", "bruit", "relief", "contours",
                                  "lueur", "croquis", "mosaique", "hexagones", "trame", "points", "aberration",
                                  "bombe", "vignette", "solarisation", "adoucir", "gris", "sepia", "negatif",
                                  "gamma", "posterisation", "niveaux_auto", "contraste_auto", "sombres", "clairs"};
    EXPECT_EQ(keys, expected);
}

// Every filter the table lists is found by its key and changes a picture; its value changes the
// result exactly when the table says the filter takes one.
TEST(FilterRunner, EveryFilterChangesAPictureAndTakesAValueOnlyWhenListedSo)
{
    const QByteArray bytes = detailed(48, 48);
    const auto run = [&](const FilterEntry &entry, double value) {
        return runFilterKernel({bytes, 48, 48, QString::fromLatin1(entry.key), value});
    };
    for (const FilterEntry &entry : filterTable()) {
        const QByteArray once = run(entry, 2);
        EXPECT_NE(once, bytes) << entry.key;
        if (once != run(entry, 2))
            continue; // a random filter: its value cannot be told apart from its chance
        EXPECT_EQ(run(entry, 0.5) != once, entry.takesValue) << entry.key;
    }
}

TEST(FilterRunner, EveryKeySurvivesAwkwardPictures)
{
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {64, 48}};
    for (const auto &entry : filterTable()) {
        const QString key = QString::fromLatin1(entry.key);
        for (const auto &size : sizes) {
            const QByteArray out = runFilterKernel({varied(size.width, size.height), size.width, size.height, key, 1});
            EXPECT_EQ(out.size(), size.width * size.height * 4) << entry.key;
            EXPECT_TRUE(validPremultiplied(out)) << entry.key << " " << size.width << "x" << size.height;

            // Fully transparent stays transparent; the vignette alone pulls alpha up (towards opaque
            // black), never colour.
            const QByteArray clear = flat(size.width, size.height, {0, 0, 0, 0});
            const QByteArray cleared = runFilterKernel({clear, size.width, size.height, key, 1});
            if (key == QLatin1String("vignette"))
                EXPECT_TRUE(validPremultiplied(cleared));
            else
                EXPECT_EQ(cleared, clear) << entry.key << " " << size.width << "x" << size.height;
        }
    }
}

TEST(FilterRunner, GammaOfZeroNegativeOrNotANumberStaysInRange)
{
    for (double value : {0.0, -1.0, -1e300, std::nan(""), double(INFINITY)}) {
        const QByteArray out = runFilterKernel({varied(16, 16), 16, 16, QStringLiteral("gamma"), value});
        EXPECT_EQ(out.size(), 16 * 16 * 4) << value;
        EXPECT_TRUE(validPremultiplied(out)) << value;
    }
}

TEST(FilterRunner, UnknownKeyOrMismatchedSizeGivesTheBytesUnchanged)
{
    const QByteArray bytes = varied(7, 5);
    EXPECT_EQ(runFilterKernel({bytes, 7, 5, QStringLiteral("nope"), 1}), bytes);
    EXPECT_EQ(runFilterKernel({bytes, 7, 5, QString(), 1}), bytes);
    EXPECT_EQ(runFilterKernel({bytes, 5, 5, QStringLiteral("negatif"), 1}), bytes); // wrong byte count
}

TEST(FilterRunner, ApplyFilterRefusesAnUnknownKey)
{
    const ImageLayer layer(1, Image::fromRgbaBytes(varied(4, 4), 4, 4), QStringLiteral("l"), {}, 1, 2, 2);
    EXPECT_EQ(findFilter(QStringLiteral("floo")), nullptr);
    QFuture<Image> refused = applyFilter(layer, QStringLiteral("floo"));
    EXPECT_THROW(refused.waitForFinished(), UnknownFilterError);
}

TEST(FilterRunner, NoiseIsGaussianAndNeverTheSameTwice)
{
    const QByteArray grey = flat(128, 128, {128, 128, 128, 255});
    const QByteArray first = runFilterKernel({grey, 128, 128, QStringLiteral("bruit"), 1});
    const QByteArray second = runFilterKernel({grey, 128, 128, QStringLiteral("bruit"), 1});
    EXPECT_NE(first, second);

    double sum = 0, squares = 0;
    const auto *d = reinterpret_cast<const uint8_t *>(first.constData());
    for (int i = 0; i < first.size(); ++i) {
        if (i % 4 == 3) {
            EXPECT_EQ(d[i], 255);
            continue;
        }
        const double offset = d[i] - 128.0;
        sum += offset;
        squares += offset * offset;
    }
    const double n = 128 * 128 * 3;
    EXPECT_NEAR(sum / n, 0, 0.5);
    EXPECT_NEAR(std::sqrt(squares / n), 18, 0.5);
}

TEST(FilterRunner, ApplyFilterWithoutSelectionIsTheKernelResult)
{
    const QByteArray bytes = varied(20, 10);
    const ImageLayer layer(1, Image::fromRgbaBytes(bytes, 20, 10), QStringLiteral("l"), {}, 1, 10, 5);
    const Image result = applyFilter(layer, QStringLiteral("negatif")).result();
    EXPECT_EQ(result.rgbaBytes(), runFilterKernel({bytes, 20, 10, QStringLiteral("negatif"), 1}));
    EXPECT_EQ(layer.image.rgbaBytes(), bytes); // the layer's own image is untouched

    const Image gamma = applyFilter(layer, QStringLiteral("gamma"), std::nullopt, 2.0).result();
    EXPECT_EQ(gamma.rgbaBytes(), runFilterKernel({bytes, 20, 10, QStringLiteral("gamma"), 2.0}));
}

TEST(FilterRunner, SelectionKeepsTheChangeInsideWithASoftEdge)
{
    // A 40 × 40 layer whose pixels are the document's; a circle of radius 10 around (20, 20).
    const ImageLayer layer(1, Image::fromRgbaBytes(flat(40, 40, {100, 100, 100, 255}), 40, 40), QStringLiteral("l"),
                           {}, 1, 20, 20);
    QPainterPath circle;
    circle.addEllipse(QPointF(20, 20), 10, 10);
    const QByteArray out = applyFilter(layer, QStringLiteral("negatif"), circle).result().rgbaBytes();

    EXPECT_EQ(at(out, 40, 20, 20), (Pixel{155, 155, 155, 255})); // inside: negated
    EXPECT_EQ(at(out, 40, 2, 2), (Pixel{100, 100, 100, 255}));   // outside: as it was
    EXPECT_EQ(at(out, 40, 20, 35), (Pixel{100, 100, 100, 255}));
    // Along the outline some pixels mix the two.
    int mixed = 0;
    for (int x = 0; x < 40; ++x) {
        const int v = at(out, 40, x, 17)[0];
        mixed += v > 100 && v < 155;
    }
    EXPECT_GT(mixed, 0);
}

// Filters that read the picture where it lies give exactly what their kernel gives on a copy, on
// tiny pictures, on ones split across threads and on rows padded beyond their pixels.
TEST(FilterRunner, ReadingInPlaceGivesTheKernelResult)
{
    const struct {
        int width, height, padding;
    } sizes[] = {{1, 1, 0}, {9, 1, 0}, {2, 3, 0}, {61, 47, 0}, {700, 400, 0}, {37, 29, 12}};
    int checked = 0;
    for (const auto &entry : filterTable()) {
        if (!entry.fromSource)
            continue;
        const QString key = QString::fromLatin1(entry.key);
        for (const auto &size : sizes) {
            const QByteArray bytes = varied(size.width, size.height);
            QByteArray padded;
            const Image image = withPaddedRows(bytes, size.width, size.height, size.padding, padded);
            EXPECT_EQ(filterImage(image, key, 1.7), runFilterKernel({bytes, size.width, size.height, key, 1.7}))
                << entry.key << " " << size.width << "x" << size.height;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 6); // mosaique, negatif, gamma, posterisation, sombres, clairs
}

// Filters that make their image themselves give the very bytes their kernel gives on a copy, on
// tiny pictures, large ones split across threads and rows padded beyond their pixels.
TEST(FilterRunner, MakingTheImageDirectlyGivesTheKernelResult)
{
    const struct {
        int width, height, padding;
    } sizes[] = {{1, 1, 0}, {2, 3, 0}, {61, 47, 0}, {900, 700, 0}, {37, 29, 12}};
    int checked = 0;
    for (const auto &entry : filterTable()) {
        if (!entry.toImage)
            continue;
        const QString key = QString::fromLatin1(entry.key);
        for (const auto &size : sizes) {
            const QByteArray bytes = varied(size.width, size.height);
            QByteArray padded;
            const Image image = withPaddedRows(bytes, size.width, size.height, size.padding, padded);
            EXPECT_EQ(filteredImage(image, key).rgbaBytes(), runFilterKernel({bytes, size.width, size.height, key, 1}))
                << entry.key << " " << size.width << "x" << size.height;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 2); // flou, flou+
}
