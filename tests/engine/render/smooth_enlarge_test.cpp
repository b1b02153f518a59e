/*
 * Checks drawEnlarged against two independent pictures of the same enlargement. Random
 * premultiplied images from fixed seeds go through drawEnlarged, then through expected, which
 * works in doubles, and through QPainter's smooth scaling. worstDifference reduces each comparison
 * to the largest gap in a single byte, so one bad pixel fails a case. A second test covers the
 * inputs that drawEnlarged turns down by returning false.
 */
#include "render/smooth_enlarge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

using namespace lumetra;

namespace {

// The colours are drawn as straight ARGB and premultiplied by the final conversion, so no colour
// channel exceeds its alpha, which blending relies on. The same seed gives the same picture again.
QImage randomPremultiplied(QSize size, QImage::Format format, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int pick = int(random.bounded(6));
            // About one pixel in six is forced transparent and one in six opaque. The rest take a
            // random alpha, so the extremes of blending turn up even in small images.
            const int alpha = pick == 0 ? 0 : pick == 1 ? 255 : int(random.bounded(256));
            image.setPixel(x, y, qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha));
        }
    return image.convertToFormat(format);
}

// The enlarged image worked out in doubles: each output centre interpolated between the four
// nearest source centres (the border extended), drawn over the target.
QImage expected(const QImage &target, QPoint at, const QImage &image, int k)
{
    QImage result = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the part inside the target is worked out: 20 x 11 at factor 2 placed at (-9, -5) covers
    // x 0 to 30 and y 0 to 16.
    const QRect shown = QRect(at, image.size() * k) & target.rect();
    auto channel = [&](int x, int y, int shift) {
        x = std::clamp(x, 0, source.width() - 1);
        y = std::clamp(y, 0, source.height() - 1);
        return double((source.pixel(x, y) >> shift) & 0xFF);
    };
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x) {
            // The halves align pixel centres rather than corners. At factor 2, output columns 0
            // and 1 fall at source -0.25 and 0.25; at factor 1 the weights are 0 and pixels are
            // copied.
            const double sx = (x - at.x() + 0.5) / k - 0.5, sy = (y - at.y() + 0.5) / k - 0.5;
            // A cast alone would round -0.25 up to 0 and give a negative weight. floor gives -1
            // with weight 0.75, and channel clamps -1 to the border pixel.
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double tx = sx - x0, ty = sy - y0;
            double s[4];
            for (int c = 0; c < 4; ++c)
                s[c] = (1 - ty) * ((1 - tx) * channel(x0, y0, 8 * c) + tx * channel(x0 + 1, y0, 8 * c)) +
                       ty * ((1 - tx) * channel(x0, y0 + 1, 8 * c) + tx * channel(x0 + 1, y0 + 1, 8 * c));
            const QRgb d = result.pixel(x, y);
            quint32 out = 0;
            // Premultiplied source-over, rounded once at the end: colour 100 with alpha 128 over
            // 200 gives 100 + 200 * 127 / 255, which rounds to 200.
            for (int c = 0; c < 4; ++c)
                out |= quint32(std::lround(s[c] + ((d >> (8 * c)) & 0xFF) * (255 - s[3]) / 255)) << (8 * c);
            result.setPixel(x, y, out);
        }
    return result;
}

// Both images must have the same size, since the loops take their bounds from the first.
// Converting them to one format puts the channels in the same byte order.
int worstDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied), y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            worst = std::max(worst, std::abs(p[i] - q[i]));
    }
    return worst;
}

} // namespace

TEST(SmoothEnlarge, InterpolatesBetweenPixelCentresAndDrawsOver)
{
    struct Case {
        int factor;
        QSize size;
        QPoint at;
    };
    const Case cases[] = {
        {1, {7, 5}, {3, 4}},     // drawn as it is
        {2, {13, 9}, {5, 3}},    // odd width: the last pair has one pixel
        {2, {1, 1}, {10, 10}},   // one pixel: flat
        {2, {20, 11}, {-9, -5}}, // cut by the top-left corner
        {4, {9, 7}, {30, 20}},   // cut by the bottom-right corner
        {8, {6, 5}, {2, 1}},
    };
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied})
        for (const Case &cs : cases) {
            SCOPED_TRACE(testing::Message() << "factor " << cs.factor << ", " << cs.size.width() << " x "
                                            << cs.size.height() << ", format " << int(format));
            const QImage image = randomPremultiplied(cs.size, format, 7 + cs.factor);
            const QImage background = randomPremultiplied(QSize(48, 40), format, 3);
            QImage ours = background;
            // A refusal ends the test here, as comparing an untouched background would say nothing
            // about the interpolation.
            ASSERT_TRUE(drawEnlarged(ours, cs.at, image, cs.factor));
            EXPECT_LE(worstDifference(ours, expected(background, cs.at, image, cs.factor)), 1);

            // What smooth scaling draws, to its own coarser rounding.
            QImage painted = background;
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(cs.at, cs.size * cs.factor), image);
            painter.end();
            EXPECT_LE(worstDifference(ours, painted), 3);
        }
}

TEST(SmoothEnlarge, RefusesWhatItCannotDraw)
{
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::red);
    const QImage other(2, 2, QImage::Format_RGBA8888_Premultiplied);
    const QImage same(2, 2, QImage::Format_ARGB32_Premultiplied);
    QImage straight(10, 10, QImage::Format_ARGB32);
    straight.fill(Qt::red);
    EXPECT_FALSE(drawEnlarged(target, {}, other, 2)); // formats differ
    EXPECT_FALSE(drawEnlarged(target, {}, same, 3));  // not a factor it draws
    EXPECT_FALSE(drawEnlarged(straight, {}, same.convertToFormat(QImage::Format_ARGB32), 2));
    // Pixel (0, 0) lies under each refused image, so it would show a partial draw made before the
    // refusal.
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
}
