/*
 * Commits brush strokes, shapes, bucket fills and wand picks on small documents, then checks exact
 * pixels, the selection and the number of undo steps. A typical test fills an EditorController
 * through blankCanvas, sets the tool options, which the commit reads, and waits on the returned
 * future before looking at anything. Pixels are read through imageOf, which goes to whichever
 * layer is selected at that moment. As the test layer lies exactly over its document, the same
 * numbers serve as document points and as pixel positions.
 */
#include "controller/paint_ops.h"
#include "controller_fixtures.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// A 100 × 100 document with one transparent 100 × 100 image layer, selected.
void blankCanvas(EditorController &c)
{
    c.newDocument({100, 100}, std::nullopt);
    // The last two numbers place the layer's centre, so 50, 50 lays the 100 × 100 image squarely
    // over the document.
    auto layer = std::make_shared<ImageLayer>(c.takeId(), solid(100, 100, Qt::transparent), QStringLiteral("l"),
                                              Adjust{}, 1, 50, 50);
    // Pushed straight into the document, the layer leaves no undo step, so tests can expect
    // exactly one step after one commit, or none at all.
    c.doc.layers.push_back(layer);
    c.doc.selectedId = layer->id;
}

// Needs a selected image layer: neither the selection nor the cast is checked for null.
const Image &imageOf(const EditorController &c) { return c.selected()->asImage()->image; }

// A white 100 × 100 picture with one filled rectangle.
Image whiteWith(QRect rect, QColor color)
{
    QImage pixels = Image::newPixels(100, 100);
    pixels.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the pixels are wrapped in an Image.
    QPainter(&pixels).fillRect(rect, color);
    return Image(pixels);
}

} // namespace

TEST(paintops, SingleClickPaintsARoundDot)
{
    EditorController c;
    blankCanvas(c);
    c.options.hardness = 1;
    // The size is a diameter. With radius 10, column 58 (centre 8.5 away) is inside and column 62
    // (12.5 away) is outside.
    c.options.brushSize = 20;
    paintops::commitStroke(c, Tool::brush, {{50, 50}}).waitForFinished();
    EXPECT_EQ(pixelAt(imageOf(c), 50, 50), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 50 + 8, 50)), 255);   // inside the radius
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 50 + 12, 50)), 0);    // outside
    // Round, not square (pixel centres are at +0.5): 9.2 from the centre is in, 12 is out.
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 56, 56)), 255);
    // This pixel's centre is 8.5 off on both axes: a square tip of half-width 10 would cover it, a
    // round one does not.
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 58, 58)), 0);
    EXPECT_EQ(c.history().undoStack().size(), 1u);
}

TEST(paintops, SelfCrossingStrokeDoesNotBuildUp)
{
    EditorController c;
    blankCanvas(c);
    c.options.opacity = 0.5;
    c.options.hardness = 1;
    // The path runs along row 50, turns back diagonally and comes down column 50, so it passes
    // (50, 50) twice but (25, 50) once. Half opacity gives 127.5; blending the two passes
    // separately would give about 191 at the crossing.
    paintops::commitStroke(c, Tool::brush, {{10, 50}, {90, 50}, {50, 10}, {50, 90}}).waitForFinished();
    const int crossing = qAlpha(pixelAt(imageOf(c), 50, 50));
    const int plain = qAlpha(pixelAt(imageOf(c), 25, 50));
    EXPECT_NEAR(plain, 128, 1);
    EXPECT_EQ(crossing, plain);
}

TEST(paintops, EraserAndAirbrushStrengths)
{
    struct Case {
        const char *name;
        Tool tool;
        double opacity, hardness;
        // Bounds on the alpha left in the middle of the stroke, the upper one first. Half erasing
        // leaves 127.5, so both roundings are accepted.
        int maxAlphaAtCentre, minAlphaAtCentre;
    };
    const Case cases[] = {
        {"eraser full", Tool::eraser, 1, 1, 0, 0},
        {"eraser half", Tool::eraser, 0.5, 1, 128, 127},
        {"airbrush", Tool::airbrush, 1, 1, 103, 60}, // at most 40 % of 255, soft
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        EditorController c;
        blankCanvas(c);
        c.selected()->asImage()->image = solid(100, 100, QColor(255, 0, 0));
        // The airbrush adds paint, so its strength shows only on an empty layer, while the erasers
        // need opaque pixels to take from.
        if (cs.tool == Tool::airbrush)
            c.selected()->asImage()->image = solid(100, 100, Qt::transparent);
        c.options.opacity = cs.opacity;
        c.options.hardness = cs.hardness;
        c.options.brushSize = 20;
        paintops::commitStroke(c, cs.tool, {{20, 50}, {80, 50}}).waitForFinished();
        const int alpha = qAlpha(pixelAt(imageOf(c), 50, 50));
        EXPECT_LE(alpha, cs.maxAlphaAtCentre);
        EXPECT_GE(alpha, cs.minAlphaAtCentre);
    }
    EditorController soft; // the airbrush edge fades whatever the hardness
    blankCanvas(soft);
    soft.options.hardness = 1;
    paintops::commitStroke(soft, Tool::airbrush, {{20, 50}, {80, 50}}).waitForFinished();
    const int edge = qAlpha(pixelAt(imageOf(soft), 50, 50 + 9));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, qAlpha(pixelAt(imageOf(soft), 50, 50)));
}

TEST(paintops, RectangleFillAndOutlineOptions)
{
    struct Case {
        bool fill, stroke;
        QRgb inside, edge;
    };
    const QRgb black = qRgba(0, 0, 0, 255), white = qRgba(255, 255, 255, 255), none = 0;
    // With both options off the outline is still drawn. Fill alone paints the whole shape in the
    // primary black; both together put the secondary white inside a black outline.
    const Case cases[] = {{false, false, none, black}, {true, false, black, black}, {true, true, white, black}};
    for (const Case &cs : cases) {
        EditorController c;
        blankCanvas(c);
        c.options.fillShapes = cs.fill;
        c.options.strokeShapes = cs.stroke;
        c.options.brushSize = 8; // outline width 2
        paintops::commitShape(c, Tool::rect, {20, 20}, {80, 80}).waitForFinished();
        EXPECT_EQ(pixelAt(imageOf(c), 50, 50), cs.inside) << cs.fill << cs.stroke;
        // An outline of width 2 centred on x = 20 spans 19 to 21, so it covers this pixel fully
        // and the colour can be compared exactly.
        EXPECT_EQ(pixelAt(imageOf(c), 20, 50), cs.edge) << cs.fill << cs.stroke;
    }
}

TEST(paintops, ShiftConstraints)
{
    // The drag is about 16.7° from horizontal and snaps to 0°, keeping its whole length of about
    // 104.4 rather than just its x part.
    const QPointF line = constrain({0, 0}, {100, 30}, Tool::line);
    EXPECT_NEAR(line.x(), std::hypot(100, 30), 1e-9);
    EXPECT_NEAR(line.y(), 0, 1e-9);
    // The longer side sets both sides and each keeps its own direction, so -30 becomes -100.
    EXPECT_EQ(constrain({0, 0}, {100, -30}, Tool::rect), QPointF(100, -100));
    EXPECT_EQ(constrain({0, 0}, {0, 40}, Tool::ellipse), QPointF(0, 40)); // flat drag stays flat
    // About 42° snaps to the 45° diagonal, where x and y are equal.
    const QPointF diagonal = constrain({0, 0}, {50, 45}, Tool::gradient);
    EXPECT_NEAR(diagonal.x(), diagonal.y(), 1e-9);
}

TEST(paintops, GradientCoversTheSelectionOnly)
{
    EditorController c;
    blankCanvas(c);
    QPainterPath sel;
    sel.addRect(0, 0, 50, 100);
    c.doc.selection = sel;
    paintops::commitShape(c, Tool::gradient, {0, 0}, {100, 0}).waitForFinished();
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 25, 50)), 255);
    EXPECT_EQ(qAlpha(pixelAt(imageOf(c), 75, 50)), 0);
    // Without a selection the second gradient covers the whole layer, including what the first one
    // painted.
    c.doc.selection.reset();
    paintops::commitShape(c, Tool::gradient, {0, 0}, {100, 0}).waitForFinished();
    // Colours are taken at pixel centres: column 99 lies at 99.5 % of the run, about 253.7, column
    // 0 gives about 1.3 and column 50 about 128.8.
    EXPECT_GE(qRed(pixelAt(imageOf(c), 99, 50)), 253); // secondary at the end
    EXPECT_LE(qRed(pixelAt(imageOf(c), 0, 50)), 2);    // primary at the start
    EXPECT_NEAR(qRed(pixelAt(imageOf(c), 50, 50)), 128, 2);
}

TEST(paintops, PaintingATextLayerAddsAnImageLayerAbove)
{
    EditorController c;
    c.newDocument({50, 50}, std::nullopt);
    c.addText(QStringLiteral("t"));
    paintops::commitStroke(c, Tool::brush, {{25, 25}}).waitForFinished();
    ASSERT_EQ(c.doc.layers.size(), 2u);
    // The new layer goes on top and becomes the selected one, which is why imageOf below finds an
    // image and not the text.
    EXPECT_EQ(c.selected(), c.doc.layers.back());
    EXPECT_EQ(c.selected()->kind(), Layer::Kind::image);
    EXPECT_GT(qAlpha(pixelAt(imageOf(c), 25, 25)), 0);
}

TEST(paintops, CloneStrokesStartFromTheSourceEachTime)
{
    EditorController c;
    blankCanvas(c);
    c.selected()->asImage()->image = whiteWith(QRect(0, 0, 10, 10), Qt::blue);
    c.options.brushSize = 6;
    paintops::commitStroke(c, Tool::clone, {{50, 50}}).waitForFinished(); // no source: nothing
    EXPECT_FALSE(c.canUndo());
    // The middle of the blue square. A brush of radius 3 reads only 2 to 8 in both directions, so
    // it copies pure blue.
    c.cloneSource = QPointF(5, 5);
    paintops::commitStroke(c, Tool::clone, {{50, 50}}).waitForFinished();
    // Keeping the first stroke's offset of (45, 45) would read from (35, -25), outside the layer;
    // blue here shows that the stroke began at the source again.
    paintops::commitStroke(c, Tool::clone, {{80, 20}}).waitForFinished();
    EXPECT_EQ(pixelAt(imageOf(c), 50, 50), qRgba(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(imageOf(c), 80, 20), qRgba(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(imageOf(c), 60, 60), qRgba(255, 255, 255, 255));
}

TEST(paintops, BlurBrushSoftensOnlyUnderTheBrush)
{
    EditorController c;
    blankCanvas(c);
    c.selected()->asImage()->image = whiteWith(QRect(50, 0, 50, 100), Qt::black);
    c.options.brushSize = 20;
    paintops::commitStroke(c, Tool::blur, {{50, 20}}).waitForFinished();
    // This column was pure black beside the white half, so a middling value proves that the two
    // sides were mixed.
    const int blurred = qRed(pixelAt(imageOf(c), 50, 20));
    EXPECT_GT(blurred, 20);
    EXPECT_LT(blurred, 235);
    EXPECT_EQ(qRed(pixelAt(imageOf(c), 50, 80)), 0); // far from the brush
}

TEST(paintops, PipetteSetsForegroundOrBackground)
{
    EditorController c;
    c.newDocument({10, 10}, 0xFF336699);
    paintops::pipette(c, {2, 2});
    EXPECT_EQ(c.options.primary, 0xFF336699u);
    // The flag aims at the secondary colour, which must keep its default white because x = 20 is
    // beyond the 10-wide document.
    paintops::pipette(c, {20, 2}, true); // outside: nothing
    EXPECT_EQ(c.options.secondary, 0xFFFFFFFFu);
    EXPECT_FALSE(c.canUndo());
}

TEST(paintops, BucketAndWandWorkOnTheSelectedLayer)
{
    EditorController c;
    blankCanvas(c);
    c.selected()->asImage()->image = whiteWith(QRect(50, 0, 50, 100), Qt::black);
    c.options.primary = 0xFFFF0000;
    // The fill spreads over the white half from the clicked point and stops at the black one.
    paintops::commitBucket(c, {10, 10}).waitForFinished();
    EXPECT_EQ(pixelAt(imageOf(c), 10, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(imageOf(c), 60, 10), qRgba(0, 0, 0, 255));
    EXPECT_EQ(c.history().undoStack().size(), 1u);

    // The busy sign is told both when it starts and when it ends.
    std::vector<bool> busyTold;
    QObject::connect(&c, &EditorController::changed, [&](Changes what) {
        // The signal reports other changes too, so only those flagged busy are noted, with the
        // state at that moment.
        if (what.testFlag(Change::busy))
            busyTold.push_back(c.busy);
    });
    // With both flags false the wand replaces the selection; below, the first flag adds to it and
    // the second subtracts.
    paintops::commitWand(c, {75, 50}, false, false).waitForFinished();
    EXPECT_EQ(busyTold, (std::vector<bool>{true, false}));
    ASSERT_TRUE(c.doc.selection.has_value());
    EXPECT_TRUE(c.doc.selection->contains(QPointF(75, 50)));
    EXPECT_FALSE(c.doc.selection->contains(QPointF(25, 50)));
    paintops::commitWand(c, {25, 50}, true, false).waitForFinished(); // Shift adds
    EXPECT_TRUE(c.doc.selection->contains(QPointF(25, 50)));
    paintops::commitWand(c, {75, 50}, false, true).waitForFinished(); // Alt subtracts
    EXPECT_FALSE(c.doc.selection->contains(QPointF(75, 50)));
    EXPECT_TRUE(c.doc.selection->contains(QPointF(25, 50)));
    EXPECT_FALSE(c.busy);
    EXPECT_EQ(c.history().undoStack().size(), 1u); // the wand records nothing

    c.addText(QStringLiteral("t"));
    // A copy, so that the comparison below is against the selection as it was before the wand ran.
    const QPainterPath before = *c.doc.selection;
    paintops::commitWand(c, {25, 50}, false, false).waitForFinished(); // text layer: nothing
    EXPECT_EQ(*c.doc.selection, before);
}

TEST(paintops, SoftStrokesKeepTheirStrengthAlongTheLayersEdge)
{
    // The same soft stroke along the top edge and across the middle: what the edge cuts off must not
    // weaken what remains, so the pixels on the stroke's centre line match.
    struct Case {
        const char *name;
        Tool tool;
        double hardness;
    };
    const Case cases[] = {{"brush", Tool::brush, 0}, {"airbrush", Tool::airbrush, 1}, {"eraser", Tool::eraser, 0}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        int alpha[2] = {};
        // Both are centres of pixel rows, 0 and 50, so each sample lies exactly on its stroke's
        // centre line.
        const double rows[2] = {0.5, 50.5};
        for (int i = 0; i < 2; ++i) {
            EditorController c;
            blankCanvas(c);
            if (cs.tool == Tool::eraser)
                c.selected()->asImage()->image = solid(100, 100, Qt::red);
            c.options.hardness = cs.hardness;
            c.options.brushSize = 20;
            paintops::commitStroke(c, cs.tool, {{10, rows[i]}, {90, rows[i]}}).waitForFinished();
            alpha[i] = qAlpha(pixelAt(imageOf(c), 50, int(rows[i])));
        }
        EXPECT_NEAR(alpha[0], alpha[1], 2);
    }
}

TEST(paintops, BlurBrushNeverMakesOpaquePixelsSeeThrough)
{
    struct Case {
        const char *name;
        Image picture;
        QPointF at;
    };
    QImage shape = Image::newPixels(100, 100);
    shape.fill(Qt::transparent);
    QPainter(&shape).fillRect(QRect(30, 30, 40, 40), Qt::blue);
    // The first stroke runs down the layer's own left border, the second down the shape's left
    // side to its lower corner at y = 70: both blur next to emptiness.
    const Case cases[] = {{"photo border", whiteWith(QRect(50, 0, 50, 100), Qt::black), {0, 50}},
                          {"shape edge", Image(shape), {30, 50}}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        EditorController c;
        blankCanvas(c);
        c.selected()->asImage()->image = cs.picture;
        c.options.brushSize = 30;
        paintops::commitStroke(c, Tool::blur, {cs.at, cs.at + QPointF(0, 20)}).waitForFinished();
        const Image &out = imageOf(c);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Only pixels that were opaque before are held to this; transparent ones may gain
                // colour.
                if (qAlpha(pixelAt(cs.picture, x, y)) == 255) {
                    ASSERT_EQ(qAlpha(pixelAt(out, x, y)), 255) << x << "," << y;
                }
            }
        }
        // Still a blur: just outside the shape's edge the colour has spread.
        if (cs.at.x() == 30) {
            // Column 28 lies just left of the shape, which starts at 30, and was fully transparent
            // before the stroke.
            EXPECT_GT(qAlpha(pixelAt(out, 28, 55)), 0);
        }
    }
}

TEST(paintops, CloneStampDrawsOverTheTarget)
{
    // The source's left half is transparent, its right half half-transparent green.
    QImage pixels = Image::newPixels(100, 100);
    pixels.fill(Qt::red);
    {
        QPainter p(&pixels);
        // Source mode replaces pixels. With the default mode the transparent fill would leave the
        // red untouched and the green would blend into it.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(0, 0, 10, 20, Qt::transparent);
        p.fillRect(10, 0, 10, 20, QColor(0, 255, 0, 128));
    }
    EditorController c;
    blankCanvas(c);
    c.selected()->asImage()->image = Image(pixels);
    c.options.brushSize = 6;
    // With radius 3 the brush reads columns 2 to 8, all transparent; the later source at 15 reads
    // 12 to 18, all green.
    c.cloneSource = QPointF(5, 10);
    paintops::commitStroke(c, Tool::clone, {{50, 50}}).waitForFinished();
    EXPECT_EQ(pixelAt(imageOf(c), 50, 50), qRgba(255, 0, 0, 255)); // transparent source: target kept
    c.cloneSource = QPointF(15, 10);
    paintops::commitStroke(c, Tool::clone, {{50, 80}}).waitForFinished();
    // An alpha of 128 out of 255 gives green 128 and leaves red 255 - 128 = 127, over a target
    // that stays opaque.
    const QRgb blended = pixelAt(imageOf(c), 50, 80); // half green over red
    EXPECT_EQ(qAlpha(blended), 255);
    EXPECT_NEAR(qRed(blended), 127, 2);
    EXPECT_NEAR(qGreen(blended), 128, 2);
}
