#include "render/compositor.h"
#include "render/lifted_pixels.h"
#include "render_fixtures.h"

#include <gtest/gtest.h>
#include <QPainter>

using namespace lumetra;
using namespace lumetra::test;

TEST(LiftedPixels, PieceAndRestAddUpToTheImageAlongAnAntialiasedEdge)
{
    const Image image = noise(300, 260);
    QPainterPath mask;
    mask.addEllipse(QRectF(40.3, 30.7, 150.2, 170.5));
    const LiftedPixels cut = liftPixels(image, mask, true);
    ASSERT_EQ(cut.rect, QRect(40, 30, 151, 172));
    ASSERT_EQ(cut.piece.size(), cut.rect.size());
    int partial = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Px whole = pixelAt(image, x, y), rest = pixelAt(cut.rest, x, y);
            const Px piece = cut.rect.contains(x, y) ? pixelAt(cut.piece, x - cut.rect.left(), y - cut.rect.top()) : Px{};
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(piece[k] + rest[k], whole[k]) << x << "," << y;
            for (int k = 0; k < 3; ++k) // still premultiplied on both sides
                ASSERT_TRUE(piece[k] <= piece[3] && rest[k] <= rest[3]) << x << "," << y;
            partial += piece[3] > 0 && piece[3] < 255;
        }
    EXPECT_GT(partial, 100); // the edge is anti-aliased, not cut on whole pixels
    EXPECT_EQ(pixelAt(cut.rest, 115, 115)[3], 0);           // the hole
    EXPECT_EQ(pixelAt(cut.piece, 75, 85), pixelAt(image, 115, 115));

    const LiftedPixels copied = liftPixels(image, mask, false);
    EXPECT_TRUE(copied.rest.sameAs(image));
    EXPECT_EQ(maxChannelDifference(copied.piece, cut.piece), 0);

    QPainterPath beside;
    beside.addRect(400, 10, 20, 20);
    EXPECT_TRUE(liftPixels(image, beside, true).piece.isNull());
}

// Bands drawn on every core give the pixels of one drawing over the whole image.
TEST(LiftedPixels, PlacedPieceMatchesOneDrawingOverTheWholeImage)
{
    const Image base = noise(310, 700, 3), piece = noise(120, 90, 5);
    QTransform turned;
    turned.translate(150.25, 300.5);
    turned.rotate(31);
    turned.scale(1.7, 1.7);
    QImage expected = base.qimage().copy();
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(turned);
        p.drawImage(QPointF(0, 0), piece.qimage());
    }
    // Bands place the edges' coverage a fraction apart: within two levels of one drawing.
    EXPECT_LE(maxChannelDifference(placePiece(base, piece, turned), Image(expected)), 2);

    // A translation by whole pixels, however it was reached, copies the piece as it is.
    const QTransform there = QTransform().rotate(30).translate(4, 2) * QTransform().rotate(-30) *
                             QTransform::fromTranslate(-30.0 + 1e-9, 650);
    QImage shifted = base.qimage().copy();
    composite(shifted, piece.qimage(), QPoint(-26, 652), CompositeOp::normal, 1);
    EXPECT_EQ(maxChannelDifference(placePiece(base, piece, there), Image(shifted)), 0);

    // Turned by a quarter and mirrored, (x, y) → (y + 200, x + 40): its pixels copied, not sampled.
    const QTransform quarter = QTransform().rotate(90) * QTransform().scale(-1, 1) * QTransform::fromTranslate(200, 40);
    const Image placed = placePiece(base, piece, quarter);
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            ASSERT_EQ(pixelAt(placed, y + 200, x + 40), pixelAt(piece, x, y)) << x << "," << y;
    EXPECT_EQ(pixelAt(placed, 199, 40), pixelAt(base, 199, 40));
}
