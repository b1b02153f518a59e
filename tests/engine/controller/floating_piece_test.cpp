// The floating piece: lifting the selection's pixels, placing them, putting them down or back, and
// what every other operation does while one floats.

#include "controller_fixtures.h"
#include "render/renderer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Opaque pixels that tell every position apart: red follows x, green y, blue both.
QRgb patternAt(int x, int y) { return qRgb(x % 256, (2 * y) % 256, (x + 3 * y) % 256); }

Image pattern(int w, int h)
{
    QImage pixels = Image::newPixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixel(x, y, patternAt(x, y));
    return Image(pixels);
}

QPainterPath rectPath(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

class FloatingPieceTest : public ::testing::Test {
protected:
    // A 200 × 100 document with a white background and one patterned layer filling it, the
    // rectangle (20, 10, 40, 30) selected.
    void SetUp() override
    {
        c.newDocument(QSizeF(200, 100), 0xFFFFFFFF);
        layer = std::make_shared<ImageLayer>(c.takeId(), pattern(200, 100), QStringLiteral("photo"), Adjust{}, 1, 100, 50);
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
        c.doc.selection = rectPath(kSelected);
        c.busy = false;
        original = layer->image;
    }

    // The piece moved, turned and scaled from where it was lifted.
    void place(double dx, double dy, double turn = 0, double scale = 1)
    {
        const LayerBase &start = c.floating()->start;
        LayerBase p = c.floating()->piece->base();
        p.x = start.x + dx;
        p.y = start.y + dy;
        p.rotation = start.rotation + turn;
        p.scale = start.scale * scale;
        c.placeFloating(p);
    }

    // The layer as the document holds it now (an undo replaces the records).
    const Image &now() const { return c.doc.layerById(layer->id)->asImage()->image; }
    QRgb at(int x, int y) const { return pixelAt(now(), x, y); }

    static constexpr QRectF kSelected{20, 10, 40, 30};
    EditorController c;
    std::shared_ptr<ImageLayer> layer;
    Image original;
};

TEST_F(FloatingPieceTest, LiftingCutsTheSelectionAndShowsTheHole)
{
    ASSERT_TRUE(c.liftSelection(false));
    const FloatingPiece *f = c.floating();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->piece->image.size(), QSize(40, 30));
    EXPECT_EQ(pixelAt(f->piece->image, 0, 0), patternAt(20, 10));
    EXPECT_EQ(QPointF(f->piece->x, f->piece->y), QPointF(40, 25)); // where its pixels were
    // The document keeps the layer as it was; nothing is recorded yet.
    EXPECT_TRUE(layer->image.sameAs(original));
    EXPECT_TRUE(c.history().undoStack().empty());
    EXPECT_TRUE(c.canUndo()); // undo puts it back
    EXPECT_FALSE(c.modified);
    // Shown as the layer itself until it moves; then the layer with a transparent hole, the piece over it.
    EXPECT_EQ(c.shownLayers(), c.doc.layers);
    c.moveFloating(QPointF(1, 0));
    const LayerList shown = c.shownLayers();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->id, FloatingPiece::kShownId);
    EXPECT_EQ(qAlpha(pixelAt(shown[0]->asImage()->image, 30, 20)), 0);
    EXPECT_EQ(pixelAt(shown[0]->asImage()->image, 10, 20), patternAt(10, 20));
    // Moved away, the hole shows what lies below: here the document's white background.
    c.moveFloating(QPointF(99, 0));
    const Image composed = renderToImage(c.doc.background, c.shownLayers(), c.doc.docSize);
    EXPECT_EQ(pixelAt(composed, 30, 20), qRgb(255, 255, 255));
    EXPECT_EQ(pixelAt(composed, 130, 20), patternAt(30, 20));
}

TEST_F(FloatingPieceTest, MovedByWholePixelsItIsPutDownExactlyAsOneStep)
{
    ASSERT_TRUE(c.liftSelection(false));
    place(30, 20);
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(50, 30, 40, 30)); // the outline follows
    ASSERT_TRUE(c.commitFloating());
    EXPECT_FALSE(c.floating());
    EXPECT_EQ(c.history().undoStack().size(), 1u);
    EXPECT_TRUE(c.modified);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(50 + x, 30 + y), patternAt(20 + x, 10 + y)) << x << "," << y;
    EXPECT_EQ(qAlpha(at(25, 15)), 0);               // the hole the piece left
    EXPECT_EQ(at(10, 5), patternAt(10, 5));         // untouched
    EXPECT_EQ(c.doc.selection->boundingRect(), QRectF(50, 30, 40, 30));

    c.undo();
    EXPECT_EQ(now().rgbaBytes(), original.rgbaBytes());
    EXPECT_EQ(c.doc.selection->boundingRect(), kSelected);
    c.redo();
    EXPECT_EQ(at(50, 30), patternAt(20, 10));
}

TEST_F(FloatingPieceTest, EscapePutsEverythingBackWithoutAStep)
{
    ASSERT_TRUE(c.liftSelection(false));
    place(30, 20, 0.4);
    c.cancelFloating();
    EXPECT_FALSE(c.floating());
    EXPECT_TRUE(layer->image.sameAs(original));
    EXPECT_EQ(c.doc.selection->boundingRect(), kSelected);
    EXPECT_FALSE(c.canUndo());
    // A piece put down where it was lifted changes nothing either.
    ASSERT_TRUE(c.liftSelection(false));
    EXPECT_FALSE(c.commitFloating());
    EXPECT_TRUE(layer->image.sameAs(original));
    EXPECT_FALSE(c.canUndo());
}

// The commit samples the lifted pixels once with the final placement: every pixel inside the
// turned and scaled piece has its quadrant's colour, the hole is transparent, the rest untouched.
TEST_F(FloatingPieceTest, TurnedAndScaledPieceIsSampledFromTheLiftedPixels)
{
    const QRgb quadrants[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    {
        QImage pixels = layer->image.qimage().copy();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.setPixel(20 + x, 10 + y, quadrants[(y >= 15) * 2 + (x >= 20)]);
        layer->image = Image(pixels);
        original = layer->image;
    }
    ASSERT_TRUE(c.liftSelection(false));
    const double turn = 30 * std::numbers::pi / 180, scale = 1.5;
    place(60, 20, turn, scale);
    const QTransform toPiece = c.floating()->piece->docToPixels(); // layer pixels = document here
    ASSERT_TRUE(c.commitFloating());

    int inside = 0, hole = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const QPointF q = toPiece.map(QPointF(x + 0.5, y + 0.5));
            // How far inside the piece (positive) or outside it (negative), in piece pixels.
            const double depth = std::min({q.x(), 40 - q.x(), q.y(), 30 - q.y()});
            const QRgb got = at(x, y);
            if (depth > 1.5 && std::abs(q.x() - 20) > 1.5 && std::abs(q.y() - 15) > 1.5) {
                const QRgb want = quadrants[(q.y() >= 15) * 2 + (q.x() >= 20)];
                for (int shift : {0, 8, 16, 24})
                    ASSERT_LE(std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)), 2) << x << "," << y;
                ++inside;
            } else if (depth < -1.5 && kSelected.adjusted(1, 1, -1, -1).contains(x + 0.5, y + 0.5)) {
                ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
                ++hole;
            } else if (depth < -1.5 && !kSelected.adjusted(-1, -1, 1, 1).contains(x + 0.5, y + 0.5)) {
                ASSERT_EQ(got, patternAt(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(inside, 1200); // about 1.5² × 1200 pixels, less the margins
    EXPECT_GT(hole, 400);
}

// Turned, scaled and moved many times, then brought back upright at scale 1 by whole pixels: the
// pixels are copied as they were lifted, never resampled along the way.
TEST_F(FloatingPieceTest, LaterPlacementsNeverResampleWhatEarlierOnesDid)
{
    ASSERT_TRUE(c.liftSelection(false));
    place(13.3, 4.7, 0.5, 1.7);
    place(-8.2, 30.1, 2.1, 0.3);
    c.flipFloating(true);
    c.flipFloating(true);
    place(12, 7);
    ASSERT_TRUE(c.commitFloating());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(32 + x, 17 + y), patternAt(20 + x, 10 + y)) << x << "," << y;
}

TEST_F(FloatingPieceTest, ADuplicateLeavesTheLayerWhole)
{
    ASSERT_TRUE(c.liftSelection(true));
    EXPECT_TRUE(c.floating()->holed->image.sameAs(original));
    place(100, 0);
    ASSERT_TRUE(c.commitFloating());
    EXPECT_EQ(at(25, 15), patternAt(25, 15));
    EXPECT_EQ(at(125, 15), patternAt(25, 15));
}

TEST_F(FloatingPieceTest, FlippingLiftsTheSelectionAndMirrorsThePiece)
{
    c.flipFloating(true);
    ASSERT_TRUE(c.floating());
    EXPECT_EQ(c.doc.selection->boundingRect(), kSelected);
    ASSERT_TRUE(c.commitFloating());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(20 + x, 10 + y), patternAt(59 - x, 10 + y)) << x << "," << y;
    c.flipFloating(false);
    ASSERT_TRUE(c.commitFloating());
    EXPECT_EQ(at(20, 10), patternAt(59, 39));
    EXPECT_EQ(c.history().undoStack().size(), 2u);
}

// A layer scaled by 2 and mirrored: the selection and the moves are in document space, the pixels
// move in the layer's own.
TEST_F(FloatingPieceTest, PiecesOfAPlacedLayerMoveInItsPixels)
{
    layer->image = pattern(100, 50);
    layer->scale = 2;
    layer->flipH = true;
    original = layer->image;
    ASSERT_TRUE(c.liftSelection(false)); // document (20, 10, 40, 30): pixels (70, 5, 20, 15)
    EXPECT_EQ(c.floating()->piece->image.size(), QSize(20, 15));
    place(20, 0); // 10 pixels of the layer, leftwards since it is mirrored
    ASSERT_TRUE(c.commitFloating());
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(at(60 + x, 5 + y), patternAt(70 + x, 5 + y)) << x << "," << y;
    EXPECT_EQ(qAlpha(at(85, 10)), 0);
}

TEST_F(FloatingPieceTest, NothingToLiftWithoutASelectionOnAVisibleImageLayer)
{
    const std::function<void()> setUps[] = {
        [&] { c.doc.selection.reset(); },
        [&] { layer->visible = false; },
        [&] { c.doc.selection = rectPath(QRectF(300, 10, 20, 20)); }, // beside the layer
        [&] { c.busy = true; },
        [&] { c.select(c.addText(QStringLiteral("T"))->id); },
    };
    for (const auto &setUp : setUps) {
        SetUp();
        setUp();
        EXPECT_FALSE(c.liftSelection(false));
        EXPECT_FALSE(c.floating());
    }
}

// What happens to a floating piece, moved or not, when something else comes first.
TEST_F(FloatingPieceTest, OtherOperationsSettleThePieceFirst)
{
    struct Case {
        const char *what;
        std::function<void()> act;
        size_t steps;   // undo steps afterwards
        bool putDown;   // the moved pixels are in the layer, a hole where they were
    };
    const Case cases[] = {
        {"a change of tool", [&] { c.setTool(Tool::brush); }, 1, true},
        {"a recorded change", [&] { c.addBlankLayer(); }, 2, true},
        {"a change of selection", [&] { c.deselect(); }, 1, true},
        {"a pixel operation", [&] { finish(c.fillSelection(0xFF00FF00)); }, 2, true},
        {"undo", [&] { c.undo(); }, 0, false},
        {"a new document", [&] { c.newDocument(QSizeF(10, 10), std::nullopt); }, 0, false},
    };
    for (const Case &k : cases) {
        SetUp();
        ASSERT_TRUE(c.liftSelection(false));
        place(100, 0);
        k.act();
        EXPECT_FALSE(c.floating()) << k.what;
        EXPECT_EQ(c.history().undoStack().size(), k.steps) << k.what;
        if (c.doc.layerById(layer->id)) {
            EXPECT_EQ(qAlpha(at(25, 15)) == 0, k.putDown) << k.what;
        }
    }
    // Undo after the lift: the piece went back and redo brings its new place back.
    SetUp();
    ASSERT_TRUE(c.liftSelection(false));
    place(100, 0);
    c.undo();
    EXPECT_EQ(now().rgbaBytes(), original.rgbaBytes());
    ASSERT_TRUE(c.canRedo());
    c.redo();
    EXPECT_EQ(at(125, 15), patternAt(25, 15));

    // Undo of a piece never moved only puts it back: the step before stays.
    SetUp();
    c.centerSelected();
    ASSERT_TRUE(c.liftSelection(false));
    c.undo();
    EXPECT_FALSE(c.floating());
    EXPECT_EQ(c.history().undoStack().size(), 1u);
}

} // namespace
