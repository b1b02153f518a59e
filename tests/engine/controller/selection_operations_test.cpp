/*
 * Drives an EditorController through its selection, painting, hit-test and clipboard calls, then
 * reads back the document, the clip and single pixels. The helpers build painter paths that
 * addSelection merges into the document's optional selection; its two flags mean add and subtract,
 * and with both false the path replaces what was selected. Painting calls return a future, so the
 * tests wait on it before they look at an image. Controllers are made inside the tests, so no
 * state passes from one to another.
 */
#include "controller/paint_ops.h"
#include "controller_fixtures.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

namespace {
QPainterPath rect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}
QPainterPath ellipse(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(x, y, w, h);
    return p;
}
// A five-pointed star drawn in one stroke, as a lasso leaves it: its outline crosses itself, and
// the pentagon in its centre has winding number 2 (odd-even fill would leave it out).
QPainterPath star(QPointF centre, double radius)
{
    QPolygonF points;
    for (int k = 0; k < 5; ++k) {
        // Steps of 4π/5 (144 degrees) join each point to the next but one: -90, 54, 198, 342, then
        // 486 degrees, two full turns around the centre. With centre (50, 50) and radius 40 the
        // first point is (50, 10), the top, as y grows downwards.
        const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        points << centre + radius * QPointF(std::cos(a), std::sin(a));
    }
    QPainterPath path; // the default odd-even rule, as a path is built
    path.addPolygon(points);
    // addPolygon leaves the outline open after the fifth point; closing it adds the last edge,
    // back to the first.
    path.closeSubpath();
    return path;
}
} // namespace

TEST(SelectionOperations, CombiningShapes)
{
    EditorController c;
    c.addSelection(ellipse(0, 0, 10, 10), false, true); // Alt with no selection: selects the ellipse
    EXPECT_TRUE(c.doc.selection->contains(QPointF(5, 5)));
    c.addSelection(rect(0, 0, 100, 100), false, false);
    // This ellipse spans x 150 to 190, clear of the square, so (170, 20) is selected only if
    // adding keeps separate pieces.
    c.addSelection(ellipse(150, 0, 40, 40), true, false);
    EXPECT_TRUE(c.doc.selection->contains(QPointF(170, 20)));
    // Subtracting cuts a hole of radius 10 around (50, 50), while (10, 10) stays in the rest of
    // the square.
    c.addSelection(ellipse(40, 40, 20, 20), false, true);
    EXPECT_FALSE(c.doc.selection->contains(QPointF(50, 50)));
    EXPECT_TRUE(c.doc.selection->contains(QPointF(10, 10)));
    c.addSelection(ellipse(40, 40, 20, 20), true, true); // both keys: add wins
    EXPECT_TRUE(c.doc.selection->contains(QPointF(50, 50)));
}

TEST(SelectionOperations, SelfCrossingOutlinesKeepTheirCentre)
{
    // The pentagon's top edge is at about y = 37.6 and the upper tip at y = 10, so (50, 20) lies
    // in an arm, where the outline winds once, and the centre is where it winds twice.
    const QPointF centre(50, 50), arm(50, 20);
    EditorController c;
    c.newDocument({100, 100}, std::nullopt);
    c.addSelection(star(centre, 40), false, false);
    EXPECT_TRUE(c.doc.selection->contains(centre));
    // A small square is selected first, so the star is now united with an existing selection
    // instead of replacing one.
    c.addSelection(rect(0, 0, 5, 5), false, false);
    c.addSelection(star(centre, 40), true, false);
    EXPECT_TRUE(c.doc.selection->contains(centre));
    EXPECT_TRUE(c.doc.selection->contains(arm));
    c.addSelection(rect(0, 0, 100, 100), false, false);
    // Subtracting must take the pentagon away with the arms. The star ends at about y = 82.4, so
    // (5, 95) stays selected, and the inversion that follows brings the centre back.
    c.addSelection(star(centre, 40), false, true);
    EXPECT_FALSE(c.doc.selection->contains(centre));
    EXPECT_TRUE(c.doc.selection->contains(QPointF(5, 95)));
    c.invertSelection();
    EXPECT_TRUE(c.doc.selection->contains(centre));
}

TEST(SelectionOperations, EveryOperationKeepsToTheSelectedArea)
{
    // A lasso drawn as a star covers its centre; a square with a hole cut out (Alt) does not.
    struct Case {
        const char *name;
        std::function<QFuture<void>(EditorController &)> run;
        // True when the operation leaves transparent pixels in the selected area, false when it
        // leaves blue ones.
        bool erases;
    };
    const Case cases[] = {
        {"fill", [](EditorController &c) { return c.fillSelection(0xFF0000FF); }, false},
        {"erase", [](EditorController &c) { return c.eraseSelection(); }, true},
        {"stroke and fill", [](EditorController &c) { return c.strokeAndFill(0xFF0000FF, std::nullopt, 1); }, false},
        {"bucket", [](EditorController &c) { return paintops::commitBucket(c, {50, 50}); }, false},
        {"brush", [](EditorController &c) { return paintops::commitStroke(c, Tool::brush, {{10, 50}, {90, 50}}); }, false},
        {"filter", [](EditorController &c) { return c.runFilter(QStringLiteral("negatif")); }, false},
    };
    const QRgb red = qRgba(255, 0, 0, 255);
    for (const Case &cs : cases) {
        for (const bool holed : {false, true}) {
            SCOPED_TRACE(std::string(cs.name) + (holed ? " with a hole" : " in a star"));
            EditorController c;
            // The layer has the size of the document, so a selection point and the image pixel
            // with the same numbers match.
            makeDocument(c, {100, 100}, {{100, 100}});
            // The bucket and brush cases pass no colour, so they take this blue from the options.
            c.options.primary = 0xFF0000FF;
            c.options.hardness = 1;
            if (holed) {
                // A frame from 10 to 90 with a round hole of radius 15 at the centre. The bucket's
                // click at (50, 50) falls in the hole, and the brush stroke crosses it.
                c.addSelection(rect(10, 10, 80, 80), false, false);
                c.addSelection(ellipse(35, 35, 30, 30), false, true);
            } else {
                c.addSelection(star({50, 50}, 40), false, false);
            }
            finish(cs.run(c));
            const Image &image = c.selected()->asImage()->image;
            const QRgb centre = pixelAt(image, 50, 50);
            if (holed) {
                EXPECT_EQ(centre, red);
            } else if (cs.erases) {
                EXPECT_EQ(qAlpha(centre), 0);
            } else {
                // Only blue is compared: the red layer has none, blue paint gives 255, and so does
                // the negative of red, which is cyan.
                EXPECT_EQ(qBlue(centre), 255);
            }
            // Outside both selections: the frame ends at x = 90 and the star at about x = 88.
            EXPECT_EQ(pixelAt(image, 95, 50), red);
            // (20, 50) is in the frame, between its edge and the hole, and shows that the
            // operation did run. The star doesn't cover that point, so it is left out there.
            if (holed && cs.erases) {
                EXPECT_EQ(qAlpha(pixelAt(image, 20, 50)), 0);
            } else if (holed) {
                EXPECT_EQ(qBlue(pixelAt(image, 20, 50)), 255);
            }
        }
    }
}

TEST(SelectionOperations, InvertGrowAndMove)
{
    EditorController c;
    // With nothing selected, inverting selects the whole document, 1080 by 1350 for a new
    // controller.
    c.invertSelection();
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(0, 0, 1080, 1350));
    c.addSelection(rect(100, 100, 50, 50), false, false);
    c.invertSelection();
    EXPECT_FALSE(c.doc.selection->contains(QPointF(120, 120)));
    c.invertSelection();
    EXPECT_TRUE(c.doc.selection->contains(QPointF(120, 120)));
    EXPECT_FALSE(c.doc.selection->contains(QPointF(300, 300)));

    c.addSelection(rect(0, 0, 100, 50), false, false);
    // Each side moves out by 10: 100 + 20 = 120 wide and 50 + 20 = 70 high. The result may pass
    // the document's edge, hence the origin (-10, -10).
    c.growSelection(10);
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(-10, -10, 120, 70));
    c.addSelection(rect(0, 0, 100, 50), false, false);
    c.growSelection(-10);
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(10, 10, 80, 30));

    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(10, 0);
    // Set directly, past addSelection, so the path stays a bare line that encloses no area.
    c.doc.selection = line;
    c.growSelection(10); // degenerate: unchanged
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(0, 0, 10, 0));

    c.addSelection(rect(0, 0, 10, 10), false, false);
    c.moveSelection({5, -5});
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(5, -5, 10, 10));
    c.deselect();
    // Moving with nothing selected must not create a selection.
    c.moveSelection({5, 5});
    EXPECT_FALSE(c.doc.selection.has_value());
    EXPECT_FALSE(c.canUndo()); // selection changes are not recorded by themselves
}

TEST(SelectionOperations, HitTestSkipsHiddenLayersAndFollowsRotation)
{
    EditorController c;
    makeDocument(c, {200, 200}, {{100, 20}, {100, 100}});
    // The hidden layer is the upper one and covers (100, 100), so the hit has to fall through to
    // the one below.
    c.doc.layers[1]->visible = false;
    EXPECT_EQ(c.hitTest({100, 100}), c.doc.layers[0]);
    EXPECT_EQ(c.hitTest({100, 140}), nullptr);
    // Unrotated, the 100 by 20 layer spans y 90 to 110 and misses (100, 140). A quarter turn makes
    // it span y 50 to 150.
    c.doc.layers[0]->rotation = std::numbers::pi / 2;
    EXPECT_EQ(c.hitTest({100, 140}), c.doc.layers[0]);
    c.select(c.doc.layers[0]->id);
    // The selection follows the rotated box: (140, 100) was inside the upright one, which reached
    // x = 150, and is now outside.
    c.selectLayerShape();
    EXPECT_TRUE(c.doc.selection->contains(QPointF(100, 140)));
    EXPECT_FALSE(c.doc.selection->contains(QPointF(140, 100)));
}

TEST(SelectionOperations, FillClipsToTheSelectionAndHiddenLayersGetANewOne)
{
    EditorController c;
    makeDocument(c, {20, 20}, {{20, 20}});
    const auto layer = c.selected()->asImage();
    c.addSelection(rect(0, 0, 10, 20), false, false);
    c.fillSelection(0xFF0000FF).waitForFinished();
    EXPECT_EQ(pixelAt(layer->image, 2, 2), qRgba(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(layer->image, 15, 2), qRgba(255, 0, 0, 255));

    c.selected()->visible = false;
    // A hidden target isn't painted on: the fill adds a layer above it and selects that one. The
    // selection still holds, and (2, 2) is inside it.
    c.fillSelection(0xFF00FF00).waitForFinished();
    ASSERT_EQ(c.doc.layers.size(), 2u);
    EXPECT_EQ(c.selected(), c.doc.layers[1]);
    EXPECT_EQ(pixelAt(c.selected()->asImage()->image, 2, 2), qRgba(0, 255, 0, 255));

    EditorController empty; // no layer at all: a blank target is made
    empty.newDocument({10, 10}, std::nullopt);
    empty.fillSelection(0xFF000000).waitForFinished();
    ASSERT_EQ(empty.doc.layers.size(), 1u);
    EXPECT_EQ(pixelAt(empty.selected()->asImage()->image, 5, 5), qRgba(0, 0, 0, 255));
}

TEST(SelectionOperations, EraseAndStroke)
{
    EditorController c;
    makeDocument(c, {20, 20}, {{20, 20}});
    // Without a selection, erasing clears the whole image layer.
    c.eraseSelection().waitForFinished();
    EXPECT_EQ(qAlpha(pixelAt(c.selected()->asImage()->image, 10, 10)), 0);

    c.strokeAndFill(0xFFFFFFFF, std::nullopt, 2).waitForFinished(); // no selection: nothing
    EXPECT_EQ(c.doc.layers.size(), 1u);
    EXPECT_EQ(qAlpha(pixelAt(c.selected()->asImage()->image, 10, 10)), 0);

    c.addText(QStringLiteral("t"));
    c.addSelection(rect(0, 0, 5, 5), false, false);
    c.eraseSelection().waitForFinished(); // text layer with a selection: nothing
    EXPECT_EQ(c.doc.layers.size(), 2u);
    c.deselect();
    c.eraseSelection().waitForFinished(); // text layer without a selection: deleted
    EXPECT_EQ(c.doc.layers.size(), 1u);
}

TEST(ClipboardOperations, CopyPasteOfARotatedLayerLandsInPlace)
{
    EditorController c;
    c.names.french = false;
    makeDocument(c, {200, 200}, {{40, 40}});
    c.selected()->rotation = std::numbers::pi / 4;
    ASSERT_TRUE(c.copy());
    const QRectF bounds = c.selected()->docBounds();
    // A 40 by 40 square turned by 45 degrees needs a box of 40√2 = 56.57 on a side, rounded up to
    // 57 pixels so no edge is cut.
    EXPECT_EQ(c.clip->image.width(), int(std::ceil(bounds.width())));
    EXPECT_EQ(c.clip->center, bounds.center());
    EXPECT_EQ(qAlpha(pixelAt(c.clip->image, 1, 1)), 0); // transparent corner
    EXPECT_EQ(qAlpha(pixelAt(c.clip->image, c.clip->image.width() / 2, c.clip->image.height() / 2)), 255);
    c.paste();
    EXPECT_EQ(c.selected()->name, QStringLiteral("Pasted"));
    // The rotation is already drawn into the clip's pixels, so the pasted layer must start at 0 or
    // it would be turned twice.
    EXPECT_EQ(c.selected()->rotation, 0);
    EXPECT_EQ(c.selected()->scale, 1);
    EXPECT_EQ(QPointF(c.selected()->x, c.selected()->y), bounds.center());
}

TEST(ClipboardOperations, MergedCopyTakesTheBackgroundAndNothingCopiesNothing)
{
    EditorController c;
    c.newDocument({10, 10}, std::nullopt);
    // A plain copy needs a layer to take from, while a merged one succeeds on an empty document,
    // with transparent pixels.
    EXPECT_FALSE(c.copy());
    ASSERT_TRUE(c.copy(true));
    EXPECT_EQ(qAlpha(pixelAt(c.clip->image, 5, 5)), 0);
    c.doc.background = 0xFFFFFFFF;
    ASSERT_TRUE(c.copy(true));
    EXPECT_EQ(pixelAt(c.clip->image, 5, 5), qRgba(255, 255, 255, 255));
    c.addSelection(ellipse(1, 2, 8, 6), false, false); // the clip is cut to the selection
    ASSERT_TRUE(c.copy(true));
    EXPECT_EQ(c.clip->image.size(), QSize(8, 6));
    // The ellipse's box starts at (1, 2) and measures 8 by 6, so its centre is (1 + 4, 2 + 3).
    // Clip pixel (4, 3) is the document's (5, 5).
    EXPECT_EQ(c.clip->center, QPointF(5, 5));
    EXPECT_EQ(qAlpha(pixelAt(c.clip->image, 0, 0)), 0); // outside the ellipse
    EXPECT_EQ(pixelAt(c.clip->image, 4, 3), qRgba(255, 255, 255, 255));
    c.addSelection(rect(20, 20, 5, 5), false, false); // outside the document
    EXPECT_FALSE(c.copy(true));
}

TEST(ClipboardOperations, CutOfATextLayer)
{
    EditorController c;
    c.newDocument({100, 100}, std::nullopt);
    auto text = c.addText(QStringLiteral("abc"));
    text->layoutSize = {40, 20};
    c.addSelection(rect(45, 45, 10, 10), false, false);
    // Cutting a text follows the same rule as erasing one in EraseAndStroke: it goes as a whole or
    // not at all.
    c.cut().waitForFinished();
    EXPECT_EQ(c.doc.layers.size(), 1u); // with a selection the text stays
    c.deselect();
    c.cut().waitForFinished();
    EXPECT_TRUE(c.doc.layers.empty());
    EXPECT_TRUE(c.clip.has_value());
}
