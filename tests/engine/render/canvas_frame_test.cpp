// The canvas's frames of a document: equal to a full render (at zoom 1 exactly, resampled within a
// small tolerance below it, its pixels enlarged as squares above it) whichever shortcut the cached
// rendering took.

#include "render/canvas_frame.h"
#include "render/crisp_pixels.h"
#include "render/renderer.h"

#include "engine/render/render_fixtures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// A picture with smooth gradients and a translucent corner.
Image gradientPicture(int w, int h)
{
    QImage pixels = Image::newPixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, 128, x + y < 20 ? 120 : 255));
    return Image(pixels);
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

class CanvasFrames : public ::testing::Test {
protected:
    std::shared_ptr<ImageLayer> addLayer(const Image &image, QPointF centre)
    {
        auto layer = std::make_shared<ImageLayer>(nextId++, image, QStringLiteral("L"), Adjust{}, 1, centre.x(), centre.y());
        doc.layers.push_back(layer);
        return layer;
    }

    // The frame drawn as the canvas draws it, on a transparent canvas of `size` device pixels.
    QImage frame(QSize size = QSize(200, 160))
    {
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        const CanvasFrame shown = renderer.frame(doc, CanvasViewport{size, corner, zoom, quickZoom});
        if (shown.picture) {
            QPainter p(&out);
            p.setRenderHint(QPainter::SmoothPixmapTransform, shown.scale != 1);
            p.translate(corner);
            p.scale(shown.scale, shown.scale);
            p.drawImage(QPointF(shown.at), *shown.picture, QRectF(shown.source));
        }
        return out;
    }

    // A stack that exercises every road: blend modes, opacity, a rotation, a drop shadow, adjustments.
    void richDocument(QSizeF size)
    {
        doc = Document{};
        doc.docSize = size;
        doc.background.reset();
        addLayer(gradientPicture(int(size.width()), int(size.height())), QPointF(size.width() / 2, size.height() / 2));
        auto multiply = addLayer(solid(30, 20, QColor(200, 120, 40)), QPointF(25, 20));
        multiply->blend = BlendMode::multiply;
        multiply->opacity = 0.6;
        auto adjusted = addLayer(gradientPicture(24, 24), QPointF(40, 30));
        adjusted->adjust.blur = 2;
        adjusted->adjust.brightness = 20;
        auto shadowed = addLayer(solid(12, 12, QColor(20, 200, 90)), QPointF(15, 35));
        shadowed->shadowColor = 0xC0000000;
        shadowed->shadowDx = 3;
        shadowed->shadowDy = 2;
        shadowed->shadowBlur = 4;
        auto rotated = addLayer(solid(16, 10, QColor(250, 250, 0, 200)), QPointF(50, 15));
        rotated->rotation = 0.7;
        rotated->opacity = 0.8;
        addLayer(solid(6, 6, Qt::blue), QPointF(8, 8));
    }

    // Largest channel difference between the frame's document area and the full 1:1 render.
    int differenceFromFullRender(const QImage &shown) const
    {
        const QImage full = renderToImage(doc.background, doc.layers, doc.docSize)
                                .qimage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QPoint at = corner + QPoint(x, y);
                if (shown.rect().contains(at))
                    worst = std::max(worst, channelDistance(shown.pixel(at), full.pixel(x, y)));
            }
        return worst;
    }

    Document doc;
    int nextId = 1;
    CanvasFrameRenderer renderer;
    QPoint corner;
    double zoom = 1;
    bool quickZoom = false;
};

// A layer just added (a paste, a floating piece) is rendered split around it, ready for the frames
// that move it: the same pixels as a full render, then the short road.
TEST_F(CanvasFrames, ALayerJustAddedIsRenderedSplitAroundIt)
{
    richDocument(QSizeF(64, 48));
    corner = QPoint(20, 30);
    frame();
    auto added = std::make_shared<ImageLayer>(nextId++, gradientPicture(20, 14), QStringLiteral("new"));
    added->x = 30;
    added->y = 20;
    doc.layers.insert(doc.layers.begin() + 3, added); // with layers above it
    EXPECT_LE(differenceFromFullRender(frame()), 1);
    EXPECT_EQ(renderer.lastRoad(), FrameRoad::full);
    added->x = 36;
    EXPECT_LE(differenceFromFullRender(frame()), 1);
    EXPECT_EQ(renderer.lastRoad(), FrameRoad::oneLayer);
}

TEST_F(CanvasFrames, AtZoomOneEqualsTheFullRenderOnEveryRoad)
{
    richDocument(QSizeF(64, 48));
    corner = QPoint(20, 30);
    const QImage first = frame();
    EXPECT_EQ(renderer.lastRoad(), FrameRoad::full);
    EXPECT_LE(differenceFromFullRender(first), 1);

    // Dragging one layer, twice: the second frame reuses what lies below and above it.
    for (double x : {30.0, 33.0}) {
        doc.layers[2]->x = x;
        const QImage moved = frame();
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::oneLayer);
        EXPECT_LE(differenceFromFullRender(moved), 1) << x;
    }
    doc.layers[0]->asImage()->adjust.brightness = 30; // the bottom layer under everything else
    EXPECT_LE(differenceFromFullRender(frame()), 1);

    // On a canvas smaller than the document: a pan renders what it exposes (and a margin), the
    // next one within that margin only copies.
    corner = QPoint(0, 0);
    doc.layers[5]->y += 1; // a change: the next frame renders just the canvas
    frame(QSize(40, 30));
    for (auto [at, road] : {std::pair{QPoint(-20, -15), FrameRoad::panned}, std::pair{QPoint(-5, -10), FrameRoad::reused}}) {
        corner = at;
        const QImage panned = frame(QSize(40, 30));
        EXPECT_EQ(renderer.lastRoad(), road);
        EXPECT_LE(differenceFromFullRender(panned), 1);
    }
}

// Frames that show the same rendering again (hover) draw a kept copy in the screen's pixel order:
// it must show the same pixels as the first frame, over a transparent and an opaque background,
// and follow the document as soon as it changes.
TEST_F(CanvasFrames, RepeatedFramesShowTheSamePixelsAndFollowChanges)
{
    for (OptColor background : {OptColor{}, OptColor{0xFF336699}}) {
        richDocument(QSizeF(64, 48));
        doc.background = background;
        corner = QPoint(20, 30);
        const QImage first = frame();
        for (int repeat = 0; repeat < 2; ++repeat) {
            EXPECT_EQ(frame(), first) << "repeat " << repeat << " background " << background.has_value();
            EXPECT_EQ(renderer.lastRoad(), FrameRoad::reused);
        }
        doc.layers[5]->x += 20; // the small blue square moves: the kept copy must not stay on screen
        frame();
        const QImage moved = frame();
        EXPECT_LE(differenceFromFullRender(moved), 1) << background.has_value();
        EXPECT_NE(moved, first);
    }
}

// A slider on one layer draws its image once and filters view pixels from then on: each step, and
// whatever follows it, must still equal the full render.
TEST_F(CanvasFrames, AdjustmentSliderFramesEqualTheFullRender)
{
    richDocument(QSizeF(64, 48));
    corner = QPoint(20, 30);
    frame();
    struct Step {
        const char *what;
        size_t layer;
        std::function<void(ImageLayer &)> change;
    };
    const Step steps[] = {
        {"brightness", 0, [](ImageLayer &l) { l.adjust.brightness = 30; }},
        {"brightness again", 0, [](ImageLayer &l) { l.adjust.brightness = -40; }},
        {"blur", 0, [](ImageLayer &l) { l.adjust.blur = 3; }},
        {"blur beyond the drawn margin", 0, [](ImageLayer &l) { l.adjust.blur = 45; }},
        {"moved after the slider", 0, [](ImageLayer &l) { l.x += 5; }},
        {"blur after the move", 0, [](ImageLayer &l) { l.adjust.blur = 2; }},
        {"another image in the same place", 0, [](ImageLayer &l) { l.image = gradientPicture(48, 48); }},
        {"slider on a layer with a shadow", 3, [](ImageLayer &l) { l.adjust.hue = 90; }},
        {"and again", 3, [](ImageLayer &l) { l.adjust.hue = 180; }},
        {"back to the bottom layer", 0, [](ImageLayer &l) { l.adjust.contrast = 50; }},
        // The layers above a slider compose once in runs of normal mode: a layer in another mode
        // (with a shadow, so drawn in place) splits them, and must stay between them.
        {"a layer above turns to screen with a shadow", 4,
         [](ImageLayer &l) {
             l.blend = BlendMode::screen;
             l.shadowColor = 0xA0000000;
             l.shadowBlur = 3;
         }},
        {"slider under runs split by it", 0, [](ImageLayer &l) { l.adjust.blur = 5; }},
        {"and again", 0, [](ImageLayer &l) { l.adjust.brightness = 10; }},
        {"the same layer above without its shadow", 4, [](ImageLayer &l) { l.shadowColor.reset(); }},
        {"slider again", 0, [](ImageLayer &l) { l.adjust.blur = 1; }},
        {"and once more", 0, [](ImageLayer &l) { l.adjust.blur = 2; }},
    };
    for (const Step &step : steps) {
        step.change(*doc.layers[step.layer]->asImage());
        const QImage shown = frame();
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::oneLayer) << step.what;
        EXPECT_LE(differenceFromFullRender(shown), 1) << step.what;
    }
}

// Over an opaque background, multiply and screen layers above a slider compose by their own
// shorter road: the frames must still equal the full render.
TEST_F(CanvasFrames, SliderUnderMultiplyAndScreenOnAnOpaqueBackground)
{
    richDocument(QSizeF(64, 48));
    doc.background = 0xFF406080;
    doc.layers[4]->blend = BlendMode::screen; // the rotated layer, at 80 %
    corner = QPoint(20, 30);
    frame();
    ImageLayer &bottom = *doc.layers[0]->asImage();
    ImageLayer &adjusted = *doc.layers[2]->asImage();
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"brightness", [&] { bottom.adjust.brightness = 40; }},
        {"blur", [&] { bottom.adjust.blur = 4; }},
        {"blur again", [&] { bottom.adjust.blur = 1.5; }},
        {"a layer between them", [&] { adjusted.adjust.hue = 120; }},
        {"and again", [&] { adjusted.adjust.hue = 200; }},
    };
    for (const auto &[what, change] : steps) {
        change();
        const QImage shown = frame();
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::oneLayer) << what;
        EXPECT_LE(differenceFromFullRender(shown), 1) << what;
    }
}

TEST_F(CanvasFrames, AtOtherZoomsStaysCloseToTheResampledFullRender)
{
    richDocument(QSizeF(160, 120));
    doc.background = 0xFFFFFFFF;
    for (double z : {0.5, 0.25, 0.9}) {
        zoom = z;
        corner = QPoint(10, 10);
        ImageLayer &bottom = *doc.layers[0]->asImage();
        bottom.adjust = Adjust{};
        // The frame as it comes, then two slider steps (brightness, then a blur that scales with the view).
        for (const char *step : {"first", "brightness", "blur"}) {
            if (step == std::string("brightness"))
                bottom.adjust.brightness = 35;
            else if (step == std::string("blur"))
                bottom.adjust.blur = 6;
            const QImage shown = frame(QSize(400, 300));
            const QSize scaled(int(std::lround(160 * z)), int(std::lround(120 * z)));
            const QImage expected = renderToImage(doc.background, doc.layers, doc.docSize)
                                        .qimage()
                                        .scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            double total = 0;
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x)
                    total += channelDistance(shown.pixel(10 + x, 10 + y), expected.pixel(x, y));
            EXPECT_LT(total / (scaled.width() * scaled.height()), 2.5) << z << " " << step;
        }
    }
}

TEST_F(CanvasFrames, WheelZoomStretchesTheLastRenderingUntilTheWheelRests)
{
    richDocument(QSizeF(160, 120));
    doc.background = 0xFFFFFFFF;
    corner = QPoint(10, 10);
    frame(QSize(400, 300));
    quickZoom = true;
    zoom = 0.75;
    const QImage stretched = frame(QSize(400, 300));
    EXPECT_EQ(renderer.renderedZoom(), 1); // nothing rendered again
    quickZoom = false;
    const QImage sharp = frame(QSize(400, 300));
    EXPECT_EQ(renderer.renderedZoom(), 0.75);
    double total = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 120; ++x)
            total += channelDistance(stretched.pixel(x, y), sharp.pixel(x, y));
    EXPECT_LT(total / (80 * 110), 4); // the same picture in the same place

    // Enlarged, a turning wheel already shows the document's pixels sharp.
    quickZoom = true;
    zoom = 2.5;
    frame(QSize(400, 300));
    EXPECT_EQ(renderer.renderedZoom(), 2.5);
}

// Above a zoom of 1 every device pixel shows the exported document's pixel under its centre, on
// every road (first frame, a layer dragged, a slider, a pan, a hover), at whole and fractional
// zooms; a turned, shadowed or blurred layer shows its exported pixels too, not a sharper version.
TEST_F(CanvasFrames, AboveZoomOneShowsTheExportedPixelsAsSquares)
{
    for (double z : {2.0, 3.5, 8.0, 32.0}) {
        richDocument(QSizeF(64, 48));
        zoom = z;
        const QSize canvas(240, 180);
        auto expectSquares = [&](const char *step) {
            const QImage shown = frame(canvas);
            const QImage full = renderToImage(doc.background, doc.layers, doc.docSize)
                                    .qimage()
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            int worst = 0, covered = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const int gx = x - corner.x(), gy = y - corner.y();
                    if (gx < 0 || gy < 0 || gx >= std::lround(64 * z) || gy >= std::lround(48 * z))
                        continue;
                    const QPoint pixel(int(std::floor((gx + 0.5) / z)), int(std::floor((gy + 0.5) / z)));
                    worst = std::max(worst, channelDistance(shown.pixel(x, y), full.pixel(pixel)));
                    ++covered;
                }
            EXPECT_LE(worst, 1) << z << " " << step;
            EXPECT_GT(covered, 1000) << z << " " << step;
        };
        corner = QPoint(20, 10) - QPoint(int(8 * z), int(6 * z)); // the corner off the canvas at high zooms
        expectSquares("first");
        EXPECT_EQ(renderer.renderedZoom(), z);
        doc.layers[2]->x += 1.5;
        expectSquares("drag");
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::oneLayer);
        doc.layers[0]->asImage()->adjust.brightness = 25;
        expectSquares("slider");
        expectSquares("hover");
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::reused);
        corner += QPoint(-37, -23);
        expectSquares("pan");
        corner += QPoint(5, 3);
        expectSquares("pan within the margin");
    }
}

// The pixel grid's lines fall on the squares' edges: the first device pixel of each document pixel.
TEST(CrispPixels, EdgesAreWhereTheShownPixelChanges)
{
    for (double z : {1.5, 2.0, 7.3, 8.0, 1.12 * 1.12 * 1.12 * 8, 32.0}) {
        for (int pixel = -3; pixel < 200; ++pixel) {
            const int edge = crispEdge(pixel, z);
            EXPECT_EQ(crispSource(edge, z), pixel) << z << " " << pixel;
            EXPECT_EQ(crispSource(edge - 1, z), pixel - 1) << z << " " << pixel;
        }
    }
}

// A document off the canvas, or none at all, shows nothing and leaves nothing kept behind.
TEST_F(CanvasFrames, NothingShowsWhenTheDocumentIsOffTheCanvas)
{
    richDocument(QSizeF(64, 48));
    for (QPoint at : {QPoint(-64, 0), QPoint(200, 10), QPoint(0, 160)}) {
        corner = at;
        EXPECT_EQ(renderer.frame(doc, CanvasViewport{QSize(200, 160), corner, zoom, false}).picture, nullptr);
        EXPECT_EQ(renderer.lastRoad(), FrameRoad::none);
    }
    corner = QPoint(-63, 0); // one column still shows
    EXPECT_LE(differenceFromFullRender(frame()), 1);
    EXPECT_EQ(renderer.lastRoad(), FrameRoad::full);
}

} // namespace
