// Blurred text shadows follow the Gaussian of their blur radius, whatever size they are made at.

#include "render/text/text_shadows.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace lumetra {
namespace {

// The fraction of a half-plane's coverage found at distance d outside its edge.
double gaussianTail(double d, double sigma) { return 0.5 * std::erfc(d / (sigma * std::sqrt(2.0))); }

TEST(TextShadows, BlurredEdgeFollowsTheGaussianOfTheRadius)
{
    for (double radius : {4.0, 10.0, 45.0}) {
        QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QRectF square(300, 150, 600, 600);
        {
            QPainter painter(&image);
            drawTextShadows(painter, {{0xFF000000, 20, 0, radius}}, square,
                            [&](QPainter &p, const QBrush &brush) { p.fillRect(square, brush); });
        }
        const double sigma = 0.57735 * radius + 0.5;
        EXPECT_NEAR(shadowSigma(radius), sigma, 1e-12);
        const int y = 450;
        const double edge = square.right() + 20; // the shadow moved 20 to the right
        for (double d = -2 * sigma; d <= 2 * sigma; d += sigma / 2) {
            const int x = int(std::floor(edge + d));
            const double expected = gaussianTail(x + 0.5 - edge, sigma);
            EXPECT_NEAR(qAlpha(image.pixel(x, y)) / 255.0, expected, 0.03) << "radius " << radius << " d " << d;
        }
        // The offset: the left edge moved too.
        const int left = int(square.left() + 20);
        EXPECT_NEAR(qAlpha(image.pixel(left, y)) / 255.0, 1 - gaussianTail(0.5, sigma), 0.03) << radius;
    }
}

TEST(TextShadows, SharpShadowsAndTransparentOnesAreExact)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF square(50, 50, 50, 50);
    {
        QPainter painter(&image);
        drawTextShadows(painter, {{0x00FF0000, 0, 0, 30}, {0xFF00FF00, 10, 10, 0}}, square,
                        [&](QPainter &p, const QBrush &brush) { p.fillRect(square, brush); });
    }
    EXPECT_EQ(image.pixel(105, 105), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(55, 55)), 0);
    EXPECT_EQ(qAlpha(image.pixel(30, 75)), 0); // the transparent glow drew nothing
}

} // namespace
} // namespace lumetra
