/*
 * Drives the controller's layer commands on small documents and checks the layers, the selection
 * and the undo stack they leave. Each test builds its own controllers, so no history carries over
 * from one test to the next. Layers are listed from bottom to top, so back() is the topmost. Many
 * checks compare the undo stack's size before and after a call, since a command with nothing to do
 * should record no step. The pixel tests compare with hand-computed colours or with a separate
 * rendering.
 */
#include "controller_fixtures.h"
#include "render/raster.h"
#include "render/render_error.h"
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <functional>
#include <numbers>

using namespace lumetra;
using namespace lumetra::test;

TEST(LayerOperations, AddImageFitsLargePicturesOnly)
{
    struct Case {
        QSize image;
        bool fit;
        double scale;
    };
    // The new document is 1080 × 1350, as its centre (540, 675) shows. The large picture gets
    // min(1080/4000, 1350/3000) = min(0.27, 0.45) = 0.27. The small one would fit enlarged but
    // stays at 1, and without fit even the large one keeps its size.
    const Case cases[] = {{{4000, 3000}, true, 0.27}, {{200, 100}, true, 1}, {{4000, 3000}, false, 1}};
    for (const Case &c : cases) {
        EditorController ed;
        ed.addImage(solid(c.image.width(), c.image.height(), Qt::blue), QStringLiteral("p"), std::nullopt, c.fit);
        EXPECT_DOUBLE_EQ(ed.selected()->scale, c.scale);
        EXPECT_EQ(QPointF(ed.selected()->x, ed.selected()->y), QPointF(540, 675));
        EXPECT_TRUE(ed.canUndo());
    }
}

TEST(LayerOperations, AddTextSizesToTheDocument)
{
    struct Case {
        QSizeF doc;
        double fontSize;
    };
    // The expected sizes agree with a tenth of the document's height, 1350 → 135 and 4000 → 400,
    // with a floor of 24 where 100 would give 10.
    for (const Case &c : {Case{{1080, 1350}, 135}, Case{{100, 100}, 24}, Case{{5000, 4000}, 400}}) {
        EditorController ed;
        ed.names.french = true;
        ed.options.primary = 0xFF112233;
        ed.newDocument(c.doc, 0xFFFFFFFF);
        const auto text = ed.addText(QStringLiteral("Votre texte"), QPointF(5, 6));
        EXPECT_EQ(text->fontSize, c.fontSize);
        EXPECT_EQ(text->name, QStringLiteral("Texte"));
        EXPECT_EQ(text->color, 0xFF112233u);
        EXPECT_EQ(QPointF(text->x, text->y), QPointF(5, 6));
        EXPECT_EQ(ed.selected(), text);
    }
}

TEST(LayerOperations, BlankLayerGoesAboveTheSelection)
{
    EditorController c;
    c.names.french = true;
    makeDocument(c, {100, 80}, {{10, 10}, {10, 10}});
    // With the bottom layer selected, the blank one must land at index 1, between the two, not on
    // top of the stack. It is named as number 3 because two layers exist already.
    c.select(c.doc.layers.front()->id);
    auto blank = c.addBlankLayer();
    EXPECT_EQ(c.doc.layers[1], blank);
    EXPECT_EQ(blank->name, QStringLiteral("Calque 3"));
    EXPECT_EQ(blank->image.size(), QSize(100, 80));
    c.select(c.doc.layers.back()->id);
    const auto onTop = c.addBlankLayer();
    EXPECT_EQ(onTop, c.doc.layers.back());
}

TEST(LayerOperations, DuplicateDeleteAndSelection)
{
    EditorController c;
    c.names.french = true;
    makeDocument(c, {100, 100}, {{10, 10}, {10, 10}, {10, 10}});
    c.select(c.doc.layers[1]->id);
    c.selected()->name = QStringLiteral("Logo");
    // The copy goes directly above its original, becomes the selection and is shifted by 30 both
    // ways, so it does not hide exactly behind or over the original.
    c.duplicateSelected();
    ASSERT_EQ(c.doc.layers.size(), 4u);
    EXPECT_EQ(c.doc.layers[2], c.selected());
    EXPECT_EQ(c.selected()->name, QStringLiteral("Logo (copie)"));
    EXPECT_EQ(c.selected()->x, c.doc.layers[1]->x + 30);
    EXPECT_EQ(c.selected()->y, c.doc.layers[1]->y + 30);
    EXPECT_NE(c.selected()->id, c.doc.layers[1]->id);
    EXPECT_TRUE(c.selected()->asImage()->image.sameAs(c.doc.layers[1]->asImage()->image));

    c.deleteSelected(); // a middle layer: the top one becomes selected
    EXPECT_EQ(c.selected(), c.doc.layers.back());

    EditorController single;
    makeDocument(single, {10, 10}, {{5, 5}});
    single.deleteSelected();
    EXPECT_FALSE(single.doc.selectedId.has_value());
    // Counted after the deletion, so that only the two calls made without a selection are
    // compared.
    const size_t steps = single.history().undoStack().size();
    single.deleteSelected(); // nothing selected: nothing recorded
    single.duplicateSelected();
    EXPECT_EQ(single.history().undoStack().size(), steps);
}

TEST(LayerOperations, OrderingRecordsOnlyRealMoves)
{
    EditorController c;
    makeDocument(c, {100, 100}, {{10, 10}, {10, 10}, {10, 10}});
    // Call the ids a, b, c with c selected. To the back gives c, a, b; one up gives a, c, b. The
    // test assigns no order itself, so each expectation builds on the move before it.
    const auto before = ids(c);
    c.moveSelected(+1); // already on top
    EXPECT_FALSE(c.canUndo());
    c.selectedToFront(); // records even though nothing moves
    EXPECT_TRUE(c.canUndo());
    EXPECT_EQ(ids(c), before);
    c.selectedToBack();
    EXPECT_EQ(ids(c), (std::vector<int>{before[2], before[0], before[1]}));
    c.moveSelected(+1);
    EXPECT_EQ(ids(c), (std::vector<int>{before[0], before[2], before[1]}));
    // Works on an index, not on the selection: a moves although c is selected, and a target past
    // the end means the top.
    c.reorder(0, 99);
    EXPECT_EQ(ids(c).back(), before[0]);
}

TEST(LayerOperations, SelectNextLayerStartsFromTheBottom)
{
    EditorController c;
    makeDocument(c, {100, 100}, {{10, 10}, {10, 10}});
    // No selection counts as standing on the bottom layer, so +1 arrives at index 1, not 0. On the
    // top layer a further +1 stays there, and selecting is not an undo step.
    c.select(std::nullopt);
    c.selectNextLayer(+1);
    EXPECT_EQ(c.doc.selectedId, c.doc.layers[1]->id);
    c.selectNextLayer(+1);
    EXPECT_EQ(c.doc.selectedId, c.doc.layers[1]->id);
    EXPECT_FALSE(c.canUndo());
}

TEST(LayerOperations, FitCentreAndTransform)
{
    EditorController c;
    makeDocument(c, {1000, 500}, {{100, 100}});
    c.selected()->rotation = 1;
    c.selected()->flipH = true;
    c.selected()->x = 3;
    c.fitSelected();
    // min(1000/100, 500/100) = 5: unlike adding a picture, fitting also enlarges. It clears the
    // rotation and centres the layer but keeps its mirroring.
    EXPECT_EQ(c.selected()->scale, 5);
    EXPECT_EQ(c.selected()->rotation, 0);
    EXPECT_TRUE(c.selected()->flipH);
    EXPECT_EQ(c.selected()->x, 500);
    // The angle is in radians and adds to the rotation, which the fit has just reset to 0.
    c.transformSelected(false, true, std::numbers::pi / 2);
    EXPECT_TRUE(c.selected()->flipV);
    EXPECT_DOUBLE_EQ(c.selected()->rotation, std::numbers::pi / 2);
}

TEST(LayerOperations, MergeDownMultipliesOntoThePhoto)
{
    EditorController c;
    c.newDocument({4, 4}, std::nullopt);
    // Centred at (2, 2), both 4 × 4 layers cover the document exactly, so no edge pixel is blended
    // with the transparent background.
    auto photo = std::make_shared<ImageLayer>(c.takeId(), solid(4, 4, QColor(200, 100, 50)), QStringLiteral("photo"),
                                              Adjust{}, 1, 2, 2);
    auto top = std::make_shared<ImageLayer>(c.takeId(), solid(4, 4, QColor(128, 128, 128)), QStringLiteral("gris"),
                                            Adjust{}, 1, 2, 2);
    top->opacity = 0.5;
    top->blend = BlendMode::multiply;
    c.doc.layers = {photo, top};
    c.doc.selectedId = top->id;
    c.mergeDown();
    ASSERT_EQ(c.doc.layers.size(), 1u);
    EXPECT_EQ(c.selected()->name, QStringLiteral("photo"));
    const QRgb p = pixelAt(c.selected()->asImage()->image, 1, 1);
    EXPECT_EQ(qAlpha(p), 255);
    // Multiply by 128/255 at half opacity: d·(1 − 0.5) + d·0.502·0.5.
    EXPECT_NEAR(qRed(p), 200 * (0.5 + 0.5 * 128 / 255.0), 2);
    c.undo();
    EXPECT_EQ(c.doc.layers.size(), 2u);

    // Selected by id, because an undo replaces the layer records and the old pointer may no longer
    // be the one in the document.
    c.select(photo->id);
    const size_t steps = c.history().undoStack().size();
    c.mergeDown(); // bottom layer: nothing
    EXPECT_EQ(c.history().undoStack().size(), steps);
}

TEST(LayerOperations, FlattenRasterizeAndBake)
{
    EditorController c;
    c.names.french = false;
    makeDocument(c, {20, 10}, {{20, 10}, {4, 4}});
    // The hidden layer must disappear too: flattening leaves a single layer the size of the
    // document.
    c.doc.layers[1]->visible = false;
    c.flattenAll();
    ASSERT_EQ(c.doc.layers.size(), 1u);
    EXPECT_EQ(c.selected()->name, QStringLiteral("Background"));
    EXPECT_EQ(c.selected()->asImage()->image.size(), QSize(20, 10));

    auto text = c.addText(QStringLiteral("hi"));
    c.rasterizeSelected();
    EXPECT_EQ(c.doc.layers.back()->kind(), Layer::Kind::image);
    EXPECT_EQ(c.doc.layers.back()->name, text->name);

    EditorController b;
    makeDocument(b, {8, 8}, {{4, 2}});
    // Baking must work at the layer's own resolution: the image stays 4 × 2 pixels and the scale
    // stays 3, instead of becoming 12 × 6 at scale 1.
    b.selected()->scale = 3;
    const size_t steps = b.history().undoStack().size();
    b.bakeAdjust(); // default adjustment: nothing
    EXPECT_EQ(b.history().undoStack().size(), steps);
    b.selected()->asImage()->adjust.preset = QStringLiteral("Inversé");
    b.bakeAdjust();
    const auto baked = b.selected()->asImage();
    EXPECT_TRUE(baked->adjust.isDefault());
    EXPECT_EQ(baked->image.size(), QSize(4, 2));
    EXPECT_EQ(baked->scale, 3);
    EXPECT_EQ(pixelAt(baked->image, 0, 0), qRgba(0, 255, 255, 255)); // red inverted
}

// Baking works on the layer's pixels directly; it must give exactly what rendering the layer alone,
// upright at 1:1 over its own image, gives.
TEST(LayerOperations, BakeEqualsTheLayerRenderedAlone)
{
    QImage noise(37, 23, Image::kFormat);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // Alpha varies from pixel to pixel, so a bake that handled transparency differently
            // from the renderer would show.
            const int a = (x * 37 + y * 91) % 256;
            noise.setPixelColor(x, y, QColor::fromRgb((x * 53) % 256, (y * 29) % 256, (x * y) % 256, a));
        }
    Adjust blurOnly, colourOnly, both;
    blurOnly.blur = 3;
    colourOnly.brightness = 0.2;
    colourOnly.preset = QStringLiteral("Noir et blanc");
    both.blur = 1.5;
    both.saturation = 0.4;
    both.hue = 30;
    // Blur and colour are tried apart and then together, so a failure tells which part, or which
    // combination, differs.
    for (const Adjust &adjust : {blurOnly, colourOnly, both}) {
        EditorController c;
        makeDocument(c, {100, 100}, {});
        auto layer = std::make_shared<ImageLayer>(c.takeId(), Image(noise), QStringLiteral("n"), adjust, 1, 31.5, 40);
        // Placement and opacity belong to the layer and must not get into the baked pixels; the
        // comparison layer below has none of them.
        layer->scale = 2;
        layer->rotation = 0.3;
        layer->opacity = 0.5;
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
        // The centre (18.5, 11.5) puts the image's corner on the document's corner, so pixels map
        // one to one. The odd sizes make the halves necessary: integer division would shift the
        // layer by half a pixel.
        auto plain = std::make_shared<ImageLayer>(0, Image(noise), QStringLiteral("p"), adjust, 1, 37 / 2.0, 23 / 2.0);
        const Image rendered = flatten(QSizeF(37, 23), {plain});
        c.bakeAdjust();
        EXPECT_EQ(c.selected()->asImage()->image.rgbaBytes(), rendered.rgbaBytes()) << adjust.blur << adjust.preset.toStdString();
        // Guards the check above: if the adjustment did nothing, equal bytes would prove nothing.
        EXPECT_NE(rendered.rgbaBytes(), Image(noise).rgbaBytes());
    }
}

// The names of new layers follow the language the page set on the controller, whatever the
// global settings say.
TEST(LayerOperations, NamesFollowTheControllersLanguage)
{
    const QString saved = Settings::instance().lang;
    for (const bool french : {true, false}) {
        // The global language is set to the opposite one, so a name taken from it would come out
        // wrong in both rounds.
        Settings::instance().lang = french ? QStringLiteral("en") : QStringLiteral("fr");
        EditorController c;
        c.names.french = french;
        makeDocument(c, {20, 10}, {{20, 10}});
        EXPECT_EQ(c.addText(QStringLiteral("hi"))->name, french ? QStringLiteral("Texte") : QStringLiteral("Text"));
        EXPECT_EQ(c.addBlankLayer()->name, french ? QStringLiteral("Calque 3") : QStringLiteral("Layer 3"));
        c.duplicateSelected();
        EXPECT_EQ(c.selected()->name, french ? QStringLiteral("Calque 3 (copie)") : QStringLiteral("Layer 3 (copy)"));
        c.flattenAll();
        EXPECT_EQ(c.selected()->name, french ? QStringLiteral("Fond") : QStringLiteral("Background"));
    }
    // The settings object is shared by the whole process, so the value is put back for the tests
    // that follow.
    Settings::instance().lang = saved;
}

// A rendering that fails (here a document too large to render) is an error the caller sees; the
// layers, the selection, the clipboard and the history stay as they were.
TEST(LayerOperations, FailedRenderingsChangeNothing)
{
    EditorController c;
    makeDocument(c, {70000, 70000}, {{4, 4}, {4, 4}});
    // One snapshot serves all four operations, since each must leave the document as it found it.
    // The top layer is selected and has another below it, so merging down really gets as far as
    // rendering.
    const Document before = c.doc.copy();
    const size_t steps = c.history().undoStack().size();
    const std::pair<const char *, std::function<void()>> operations[] = {
        {"merge down", [&] { c.mergeDown(); }},
        {"flatten", [&] { c.flattenAll(); }},
        {"rasterize", [&] { c.rasterizeSelected(); }},
        {"copy merged", [&] { c.copy(true); }},
    };
    for (const auto &[name, run] : operations) {
        EXPECT_THROW(run(), RenderError) << name;
        EXPECT_TRUE(c.doc.sameAs(before)) << name;
        EXPECT_EQ(c.history().undoStack().size(), steps) << name;
        EXPECT_FALSE(c.clip.has_value()) << name;
    }
}
