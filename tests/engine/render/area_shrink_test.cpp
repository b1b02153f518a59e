// Shrinking for the screen by area averaging: the exact area average within a level (and so
// what QImage's smooth scaling gives when it shrinks, within its rounding), flat areas exactly flat.

#include "render/area_shrink.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumetra {
namespace {

// Gradients with a fine pattern over them: averaging mistakes of a pixel or a weight show.
QImage patterned(QSize size, QImage::Format format)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = format == QImage::Format_RGB32 ? 255 : (x * 7 + y * 3) % 256;
            const int r = (x * 255 / std::max(1, size.width() - 1) + ((x ^ y) & 1) * 40) % 256;
            const int g = (y * 255 / std::max(1, size.height() - 1) + (x * y) % 13) % 256;
            const int b = (x * 31 + y * 17) % 256;
            image.setPixel(x, y, qRgba(r * a / 255, g * a / 255, b * a / 255, a));
        }
    return image;
}

// The exact area average, in doubles, rounded once.
QImage averagedExactly(const QImage &source, QSize to)
{
    QImage out(to, source.format());
    const double sx = double(source.width()) / to.width(), sy = double(source.height()) / to.height();
    for (int oy = 0; oy < to.height(); ++oy)
        for (int ox = 0; ox < to.width(); ++ox) {
            double sum[4] = {0, 0, 0, 0};
            for (int y = int(oy * sy); y < std::min(source.height(), int(std::ceil((oy + 1) * sy))); ++y) {
                const double wy = std::min((oy + 1) * sy, y + 1.0) - std::max(oy * sy, double(y));
                for (int x = int(ox * sx); x < std::min(source.width(), int(std::ceil((ox + 1) * sx))); ++x) {
                    const double w = wy * (std::min((ox + 1) * sx, x + 1.0) - std::max(ox * sx, double(x)));
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * source.constScanLine(y)[4 * x + c];
                }
            }
            for (int c = 0; c < 4; ++c)
                out.scanLine(oy)[4 * ox + c] = uchar(std::lround(sum[c] / (sx * sy)));
        }
    return out;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
    return largest;
}

TEST(AreaShrink, GivesWhatSmoothScalingGives)
{
    struct Case {
        QSize from, to;
        QImage::Format format;
    };
    const Case cases[] = {
        {{2048, 1366}, {1199, 800}, QImage::Format_RGB32},           // a photo at a quarter, to the view
        {{100, 100}, {33, 33}, QImage::Format_ARGB32_Premultiplied}, // a ratio that is not whole
        {{10, 7}, {10, 3}, QImage::Format_RGB32},                    // one side kept
        {{640, 480}, {1, 1}, QImage::Format_ARGB32_Premultiplied},   // everything into one pixel
        {{97, 61}, {96, 60}, QImage::Format_RGB32},                  // barely smaller
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to " << c.to.width() << "x"
                                        << c.to.height());
        const QImage source = patterned(c.from, c.format);
        const QImage ours = shrinkByArea(source, c.to);
        ASSERT_EQ(ours.size(), c.to);
        ASSERT_EQ(ours.format(), c.format);
        EXPECT_LE(largestDifference(ours, averagedExactly(source, c.to)), 1);
        EXPECT_LE(largestDifference(ours, source.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 3);
    }
}

TEST(AreaShrink, KeepsFlatAreasExactAndRefusesWhatItCannotDo)
{
    QImage flat(301, 203, QImage::Format_ARGB32_Premultiplied);
    flat.fill(qRgba(0x20, 0x40, 0x60, 0x80));
    const QImage shrunk = shrinkByArea(flat, QSize(117, 71));
    for (int y = 0; y < shrunk.height(); ++y)
        for (int x = 0; x < shrunk.width(); ++x)
            ASSERT_EQ(shrunk.pixel(x, y), flat.pixel(0, 0)) << x << "," << y;

    EXPECT_TRUE(shrinkByArea(flat, QSize(302, 100)).isNull());                                         // larger
    EXPECT_TRUE(shrinkByArea(flat, QSize(0, 10)).isNull());                                            // empty
    EXPECT_TRUE(shrinkByArea(flat.convertToFormat(QImage::Format_RGB888), QSize(100, 100)).isNull()); // 24-bit
}

} // namespace
} // namespace lumetra
