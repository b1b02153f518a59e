/*
 * Checks the operations that change a whole document (resize, crop, quarter turn, mirror, outer
 * frame) and the running of a filter by its key. Each test builds a small document, puts a red
 * layer at a known centre and compares the layer's new place with values worked out by hand. The
 * layer pointer is kept across the call, so the tests also rely on these operations changing the
 * layer record in place. Refused operations must leave no undo step.
 */
#include "controller_fixtures.h"
#include "render/filter_runner.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

namespace {
// Adds a 10 × 10 red layer centred at (x, y) and selects it. It writes to the document directly,
// without a checkpoint, so the undo stack holds only what the tested operation records.
std::shared_ptr<ImageLayer> layerAt(EditorController &c, double x, double y)
{
    auto layer = std::make_shared<ImageLayer>(c.takeId(), solid(10, 10, Qt::red), QStringLiteral("l"), Adjust{}, 1, x, y);
    c.doc.layers.push_back(layer);
    c.doc.selectedId = layer->id;
    return layer;
}
} // namespace

TEST(DocumentOperations, ResizeMovesOrScalesLayers)
{
    EditorController c;
    c.newDocument({1000, 800}, std::nullopt);
    auto l = layerAt(c, 500, 400);
    // Without scaling the content stays centred: the page grows by 200, so the layer moves by half
    // of that, from 500 to 600.
    c.resizeDocument({1200, 800}, false);
    EXPECT_EQ(l->x, 600);
    EXPECT_EQ(l->y, 400);
    c.newDocument({1000, 800}, std::nullopt);
    l = layerAt(c, 500, 400);
    c.resizeDocument({500, 400}, true);
    EXPECT_EQ(QPointF(l->x, l->y), QPointF(250, 200));
    EXPECT_EQ(l->scale, 0.5);
    // The ratios are 500/500 = 1 and 100/400 = 0.25, whose mean is 0.625. It multiplies the scale
    // of 0.5 left by the resize before.
    c.resizeDocument({500, 100}, true); // not proportional: the mean ratio
    EXPECT_EQ(l->scale, 0.5 * 0.625);
}

TEST(DocumentOperations, CropClipsToTheDocumentAndIgnoresTinyAreas)
{
    struct Case {
        QRectF rect;
        QSizeF size;
        QPointF layer;
    };
    // The two-point rectangles are given by opposite corners. The first is cut at the page's edge
    // to (0, 0)–(300, 200), so the layer stays put; the second starts at 10.4, which moves the
    // layer to 100 − 10.4 = 89.6.
    const Case cases[] = {
        {QRectF(QPointF(-50, -50), QPointF(300, 200)), {300, 200}, {100, 100}},
        {QRectF(QPointF(10.4, 10.4), QPointF(20.4, 20.4)), {10, 10}, {89.6, 89.6}},
        {QRectF(5, 5, 1.5, 100), {1000, 800}, {100, 100}}, // under 2 wide: ignored
    };
    for (const Case &cs : cases) {
        EditorController c;
        c.newDocument({1000, 800}, std::nullopt);
        auto l = layerAt(c, 100, 100);
        c.setTool(Tool::crop);
        c.cropRect = cs.rect;
        c.applyCrop();
        EXPECT_EQ(c.doc.docSize, cs.size);
        EXPECT_NEAR(l->x, cs.layer.x(), 1e-9);
        EXPECT_NEAR(l->y, cs.layer.y(), 1e-9);
    }
}

TEST(DocumentOperations, AutoCropFindsTheContent)
{
    EditorController c;
    c.newDocument({100, 80}, 0xFFFFFFFF);
    layerAt(c, 30, 40); // 10 × 10 centred at (30, 40)
    c.autoCrop();
    // The layer covers x 25 to 35 and y 35 to 45; the white background does not count as content.
    // With the new origin at x = 25, the centre lands on 30 − 25 = 5.
    EXPECT_EQ(c.doc.docSize, QSizeF(10, 10));
    EXPECT_EQ(c.selected()->x, 5);

    EditorController empty;
    empty.newDocument({100, 80}, std::nullopt);
    empty.autoCrop();
    // With no content to find, nothing is recorded.
    EXPECT_FALSE(empty.canUndo());
}

TEST(DocumentOperations, QuarterTurnsAndMirrors)
{
    EditorController c;
    c.newDocument({1000, 600}, std::nullopt);
    auto l = layerAt(c, 100, 50);
    c.rotateDocument(1);
    EXPECT_EQ(c.doc.docSize, QSizeF(600, 1000));
    // A clockwise turn sends (x, y) to (height − y, x): 600 − 50 = 550, and 100.
    EXPECT_EQ(QPointF(l->x, l->y), QPointF(550, 100));
    EXPECT_DOUBLE_EQ(l->rotation, std::numbers::pi / 2);
    for (int i = 0; i < 3; ++i)
        c.rotateDocument(1);
    EXPECT_EQ(c.doc.docSize, QSizeF(1000, 600));
    EXPECT_NEAR(l->x, 100, 1e-9);
    EXPECT_NEAR(l->y, 50, 1e-9);
    // Four turns add up to a full circle; the angle is not wrapped back to 0.
    EXPECT_NEAR(l->rotation, 2 * std::numbers::pi, 1e-9);

    l->rotation = 0.3;
    // A mirror reflects the centre (1000 − 100 = 900), toggles flipH and negates the angle, so a
    // second one restores all three.
    c.flipDocument(true);
    EXPECT_EQ(l->x, 900);
    EXPECT_TRUE(l->flipH);
    EXPECT_EQ(l->rotation, -0.3);
    c.flipDocument(true);
    EXPECT_EQ(l->x, 100);
    EXPECT_FALSE(l->flipH);
    EXPECT_EQ(l->rotation, 0.3);
}

TEST(DocumentOperations, OuterFrameAddsAFrameLayerUnderEverything)
{
    EditorController c;
    c.names.french = true;
    c.newDocument({800, 600}, std::nullopt);
    auto l = layerAt(c, 100, 100);
    c.outerFrame(20, 0xFF00FF00);
    // The frame adds 20 on every side, and layers move by 20 to stay over the same part of the
    // picture.
    EXPECT_EQ(c.doc.docSize, QSizeF(840, 640));
    ASSERT_EQ(c.doc.layers.size(), 2u);
    EXPECT_EQ(c.doc.layers.front()->name, QStringLiteral("Cadre"));
    EXPECT_EQ(c.doc.layers.front()->asImage()->image.size(), QSize(840, 640));
    EXPECT_EQ(QPointF(l->x, l->y), QPointF(120, 120));
    EXPECT_EQ(c.selected(), l);
    // Page size, frame layer and shifted layers come back in one step.
    c.undo();
    EXPECT_EQ(c.doc.layers.size(), 1u);
    EXPECT_EQ(c.doc.docSize, QSizeF(800, 600));
}

// A frame layer larger than the largest picture could not be saved in a project nor reopened.
TEST(DocumentOperations, OuterFrameStaysWithinTheLargestPicture)
{
    EditorController c;
    c.newDocument({16000, 60}, std::nullopt);
    // The largest side is 16384, which leaves (16384 − 16000) / 2 = 192 on each side. A frame of
    // 193 would make 16386 and is refused.
    EXPECT_EQ(EditorController::largestOuterFrame(c.doc.docSize), 192);
    c.outerFrame(193, 0xFF00FF00);
    EXPECT_TRUE(c.doc.layers.empty());
    EXPECT_FALSE(c.canUndo());
    c.outerFrame(192, 0xFF00FF00);
    EXPECT_EQ(c.doc.layers.front()->asImage()->image.size(), QSize(16384, 444));
    c.newDocument({16384, 60}, std::nullopt);
    // A page already at the limit has no room left, so even a frame of 2 is refused.
    EXPECT_LT(EditorController::largestOuterFrame(c.doc.docSize), 2);
    c.outerFrame(2, 0xFF00FF00);
    EXPECT_EQ(c.doc.docSize, QSizeF(16384, 60));
}

TEST(DocumentOperations, RunFilterWorksOnImageLayersOnly)
{
    EditorController c;
    c.newDocument({10, 10}, std::nullopt);
    auto image = layerAt(c, 5, 5);
    QPainterPath left;
    left.addRect(0, 0, 5, 10);
    // The layer fills the page exactly, so page and layer coordinates agree: x = 1 lies in the
    // selected left half, x = 8 outside it.
    c.doc.selection = left;
    finish(c.runFilter(QStringLiteral("negatif")));
    EXPECT_EQ(c.lastFilter, QStringLiteral("negatif"));
    EXPECT_EQ(pixelAt(image->image, 1, 5), qRgba(0, 255, 255, 255)); // inside the selection
    EXPECT_EQ(pixelAt(image->image, 8, 5), qRgba(255, 0, 0, 255));   // outside
    EXPECT_EQ(c.history().undoStack().size(), 1u);

    c.addText(QStringLiteral("t"));
    // On a text layer the known key ends without an error, but records no step and does not become
    // the last filter.
    finish(c.runFilter(QStringLiteral("gris")));
    EXPECT_EQ(c.lastFilter, QStringLiteral("negatif"));
    EXPECT_EQ(c.history().undoStack().size(), 2u); // only the text layer's own step
}

// A key no filter has fails at once, on an image layer or a text layer alike, and leaves no trace:
// no undo step, no modified flag, no changed pixel, no notification, no repeatable filter.
TEST(DocumentOperations, RunFilterRefusesAnUnknownKeyBeforeAnythingIsRecorded)
{
    EditorController c;
    c.newDocument({10, 10}, std::nullopt);
    layerAt(c, 5, 5);
    // Gives lastFilter a known value that the refusals must not replace.
    finish(c.runFilter(QStringLiteral("gris")));
    QSignalSpy notices(&c, &EditorController::changed);
    const auto expectRefused = [&](const QString &key) {
        SCOPED_TRACE(key.toStdString());
        c.modified = false; // as after a save
        // A copy, since the document itself would change along with anything the filter wrote.
        const Document before = c.doc.copy();
        const size_t steps = c.history().undoStack().size();
        notices.clear();
        QFuture<void> refused = c.runFilter(key, 2);
        // Tested before waiting: the refusal must be there on return, without the event loop
        // having run.
        ASSERT_TRUE(refused.isFinished());
        EXPECT_THROW(refused.waitForFinished(), UnknownFilterError);
        EXPECT_TRUE(c.doc.sameAs(before));
        EXPECT_FALSE(c.modified);
        EXPECT_FALSE(c.busy);
        EXPECT_EQ(c.history().undoStack().size(), steps);
        EXPECT_EQ(notices.count(), 0);
        EXPECT_EQ(c.lastFilter, QStringLiteral("gris"));
    };
    // An empty key, a capital or a trailing space is refused like a misspelling.
    for (const char *key : {"floo", "", "Flou", "flou "})
        expectRefused(QString::fromLatin1(key));
    c.addText(QStringLiteral("t"));
    expectRefused(QStringLiteral("floo"));
}
