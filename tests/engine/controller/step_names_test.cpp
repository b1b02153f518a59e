// Every recorded change names its step in both languages, and the move tool's picking through
// transparent pixels.

#include "controller/paint_ops.h"
#include "controller_fixtures.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Gives the English name of the last recorded step. Index 0 is the oldest step, and the empty
// check keeps size() - 1 from being used on an empty stack.
QString newestStep(const EditorController &c)
{
    const History::Stack undo = c.history().undoStack();
    return undo.empty() ? QString() : undo.name(undo.size() - 1).english;
}

} // namespace

TEST(StepNames, OperationsNameTheirSteps)
{
    const struct {
        const char *english;
        std::function<void(EditorController &)> change;
    } cases[] = {
        {"Brush stroke", [](EditorController &c) { finish(paintops::commitStroke(c, Tool::brush, {{5, 5}, {20, 20}})); }},
        {"Eraser", [](EditorController &c) { finish(paintops::commitStroke(c, Tool::eraser, {{5, 5}})); }},
        {"Blur brush", [](EditorController &c) { finish(paintops::commitStroke(c, Tool::blur, {{5, 5}})); }},
        {"Gradient", [](EditorController &c) { finish(paintops::commitShape(c, Tool::gradient, {0, 0}, {30, 0})); }},
        {"Paint bucket", [](EditorController &c) { finish(paintops::commitBucket(c, {5, 5})); }},
        {"Blur", [](EditorController &c) { finish(c.runFilter(QStringLiteral("flou"))); }},
        {"Gamma correction", [](EditorController &c) { finish(c.runFilter(QStringLiteral("gamma"), 2)); }},
        {"Layer duplicated", [](EditorController &c) { c.duplicateSelected(); }},
        {"Layer order", [](EditorController &c) { c.selectedToBack(); }},
        {"Layer rotated", [](EditorController &c) { c.transformSelected(false, false, std::numbers::pi / 2); }},
        {"Layer flipped", [](EditorController &c) { c.transformSelected(true); }},
        {"Merge down", [](EditorController &c) { c.mergeDown(); }},
        {"Canvas size", [](EditorController &c) { c.resizeDocument({60, 60}, false); }},
        {"Image size", [](EditorController &c) { c.resizeDocument({60, 60}, true); }},
        {"Layer hidden", [](EditorController &c) { c.toggleVisibility(*c.doc.selectedId); }},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.english);
        EditorController c;
        // A fresh document for each case, with two layers, since merging down and changing the
        // order need a second one.
        makeDocument(c, {40, 40}, {{40, 40}, {40, 40}});
        test.change(c);
        // makeDocument leaves no step behind, so a change that records nothing gives an empty name
        // and fails here.
        EXPECT_EQ(newestStep(c), QString::fromUtf8(test.english));
    }
    EditorController c;
    makeDocument(c, {40, 40}, {{40, 40}});
    finish(paintops::commitStroke(c, Tool::brush, {{5, 5}}));
    EXPECT_EQ(c.history().undoStack().name(0).french, QStringLiteral("Trait de pinceau"));
}

// Two toggles record two steps. The undo takes back "Layer shown", which hides the layer again and
// leaves one step; the unknown id must keep that count at 1.
TEST(StepNames, VisibilityTogglesAsOneStepEachWay)
{
    EditorController c;
    makeDocument(c, {40, 40}, {{40, 40}});
    const int id = *c.doc.selectedId;
    c.toggleVisibility(id);
    EXPECT_FALSE(c.selected()->visible);
    c.toggleVisibility(id);
    EXPECT_TRUE(c.selected()->visible);
    EXPECT_EQ(newestStep(c), QStringLiteral("Layer shown"));
    c.undo();
    EXPECT_FALSE(c.selected()->visible);
    c.toggleVisibility(12345); // no such layer: nothing recorded
    EXPECT_EQ(c.history().undoStack().size(), 1u);
}

TEST(LayerPicking, PaintedPickSeesThroughTransparentPixels)
{
    EditorController c;
    c.newDocument({100, 100}, std::nullopt);
    auto text = c.addText(QStringLiteral("Bonjour"), QPointF(50, 50));
    // A painting layer over the whole document, transparent but for a dot at (10, 10).
    QImage pixels = Image::newPixels(100, 100);
    pixels.fill(Qt::transparent);
    pixels.setPixelColor(10, 10, Qt::red);
    auto paint = std::make_shared<ImageLayer>(c.takeId(), Image(pixels), QStringLiteral("paint"), Adjust{}, 1, 50, 50);
    c.doc.layers.push_back(paint);
    // The layer was pushed straight into the list, not through a controller method, so the change
    // is announced by hand.
    c.notify();

    EXPECT_EQ(c.hitTest({50, 50}), paint);         // the box alone: the empty layer hides the text
    // Same point as the line above, other answer: hitTest goes by the layer's box, hitTestPainted
    // by what shows in it.
    EXPECT_EQ(c.hitTestPainted({50, 50}), text);   // through the transparent pixel to the text
    EXPECT_EQ(c.hitTestPainted({10.5, 10.5}), paint);
    EXPECT_EQ(c.hitTestPainted({95, 5}), nullptr); // nothing shows there
    // With the painting hidden its dot no longer counts, and the text doesn't reach that corner,
    // so nothing is picked.
    paint->visible = false;
    EXPECT_EQ(c.hitTestPainted({10.5, 10.5}), nullptr);
}
