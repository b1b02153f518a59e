// The wand combined with a selection in pixel space covers what the outline booleans cover.

#include "render/mask_combine.h"
#include "render/wand.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// Left half red, right half blue, with a blue square in the red half.
std::shared_ptr<ImageLayer> twoHalves(double rotation, double scale)
{
    QImage pixels = Image::newPixels(40, 30);
    pixels.fill(Qt::red);
    QPainter p(&pixels);
    p.fillRect(20, 0, 20, 30, Qt::blue);
    p.fillRect(4, 18, 6, 6, Qt::blue);
    p.end();
    auto layer = std::make_shared<ImageLayer>(1, Image(pixels), QStringLiteral("L"), Adjust{}, scale, 50, 40);
    layer->rotation = rotation;
    return layer;
}

TEST(WandSelection, CombinesLikeTheOutlineBooleans)
{
    struct Case {
        double rotation, scale;
        bool add, subtract;
        int tolerated; // sample points that may differ along pixel-stepped edges
    };
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(20, 15, 45, 35));
    for (const Case &k : {Case{0, 1, true, false, 0}, Case{0, 1, false, true, 0}, Case{0, 1, true, true, 0},
                          Case{0.5, 1.5, true, false, 60}, Case{0.5, 1.5, false, true, 60}}) {
        const auto layer = twoHalves(k.rotation, k.scale);
        const QPointF seed(30, 10); // blue, right half
        const QPainterPath region = magicWand(*layer, seed, 0.1);
        QPainterPath selection;
        selection.addRect(QRectF(25, 20, 40, 30)); // on whole layer pixels when unrotated
        const QPainterPath expected = k.add ? selection.united(region) : selection.subtracted(region);
        const QPainterPath got = wandSelection(*layer, seed, 0.1, selection, k.add, k.subtract);
        int differ = 0, inside = 0;
        for (double y = 0.5; y < 90; y += 1)
            for (double x = 0.5; x < 100; x += 1) {
                differ += got.contains(QPointF(x, y)) != expected.contains(QPointF(x, y));
                inside += expected.contains(QPointF(x, y));
            }
        EXPECT_GT(inside, 300);
        EXPECT_LE(differ, k.tolerated) << k.rotation << k.add << k.subtract;
    }
}

TEST(WandSelection, WithoutSelectionOrKeysIsTheWandAlone)
{
    const auto layer = twoHalves(0, 1);
    QPainterPath selection;
    selection.addRect(QRectF(0, 0, 10, 10));
    for (const std::optional<QPainterPath> &sel : {std::optional<QPainterPath>(), std::optional<QPainterPath>(selection)}) {
        const QPainterPath got = wandSelection(*layer, QPointF(30, 10), 0.1, sel, !sel, false);
        EXPECT_EQ(got.boundingRect(), QRectF(20, 0, 20, 30).translated(30, 25));
    }
}

} // namespace
