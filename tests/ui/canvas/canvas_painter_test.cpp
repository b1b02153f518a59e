// Painted canvas frames: the document lands where it should over the checkerboard, and the
// overlays land where and how they should.

#include "engine/controller/controller_fixtures.h"
#include "render/renderer.h"
#include "ui/canvas/canvas_colors.h"
#include "ui/canvas/canvas_painter.h"
#include "ui/canvas/overlays.h"
#include "ui/canvas/stroke_preview.h"
#include "controller/paint_ops.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Renders canvas frames into off-screen images and compares their pixels with values worked out
// independently. The fixture keeps a controller, a view state and a painter bound to both: a test
// fills the document through the controller, sets zoom, origin and gesture through the state, and
// then calls frame(). Each frame starts out filled with one unusual colour, so a pixel that still
// has it was left unpainted. The free helpers rebuild the expected checkerboard and blending. The
// shadow, dash and stroke preview tests need no controller and call the drawing code directly.
constexpr QRgb kWorkspace = 0xFF123456;

// A picture with smooth gradients and a translucent corner.
Image gradientPicture(int w, int h)
{
    QImage pixels = Image::newPixels(w, h);
    // The ramps stop short of 255 because x stays below w: at w = 24 the last column gets 23 * 255
    // / 24 = 244. Alpha is 120 in the triangle where x + y < 20, which lets whatever lies beneath
    // show through there.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, 128, x + y < 20 ? 120 : 255));
    return Image(pixels);
}

class CanvasFrames : public ::testing::Test {
protected:
    // The returned pointer shares the layer with the document, so a test can go on changing blend,
    // shadow or rotation after the call and the next frame sees it. The new layer also becomes the
    // selected one, which the handles test relies on.
    std::shared_ptr<ImageLayer> addLayer(const Image &image, QPointF centre)
    {
        auto layer = std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("L"), Adjust{}, 1, centre.x(), centre.y());
        c.doc.layers.push_back(layer);
        c.doc.selectedId = layer->id;
        return layer;
    }

    // The painter is a member and outlives the call, so a second frame() in one test runs against
    // whatever the painter kept from the first. The image itself is new each time.
    QImage frame(QSize size = QSize(200, 160))
    {
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        out.fill(kWorkspace);
        QPainter p(&out);
        painter.paint(p, size, 1, false);
        return out;
    }

    // A stack that exercises every road: blend modes, opacity, a rotation, a drop shadow, adjustments.
    void richDocument(QSizeF size)
    {
        c.newDocument(size, std::nullopt);
        // Same size as the document and centred on it, so this layer covers it completely and the
        // checkerboard shows through its translucent corner.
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
        c.setTool(Tool::line); // no overlay over the document
    }

    // Members are built in this order and destroyed in reverse. The painter is constructed from
    // the controller and the state, so it must stay declared after them.
    EditorController c;
    CanvasViewState s;
    CanvasPainter painter{c, s};
};

// Source-over for premultiplied colours; a top colour that is not premultiplied gives wrong sums.
// Adding 127 before dividing rounds to nearest: with alpha 128, top 64 and bottom 200 the result
// is 64 + (200 * 127 + 127) / 255 = 164. An opaque top returns itself, a fully transparent one
// returns the bottom.
QRgb over(QRgb top, QRgb bottom)
{
    const int a = qAlpha(top);
    auto mix = [&](int t, int b) { return t + (b * (255 - a) + 127) / 255; };
    return qRgba(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)), mix(qBlue(top), qBlue(bottom)),
                 mix(a, qAlpha(bottom)));
}

// Takes the worst channel instead of a sum, so a tolerance reads directly as levels out of 255.
// Alpha counts like the colours.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// Squares are 12 document pixels wide, starting light at the corner: (11, 0) is light, (12, 0)
// dark, (12, 12) light again as 1 + 1 is even. Coordinates must not be negative, since integer
// division rounds towards zero and the remainder could be -1.
QRgb checkerAt(QPoint docPixel)
{
    const bool dark = (docPixel.x() / 12 + docPixel.y() / 12) % 2 == 1;
    return dark ? canvasColors::kCheckerDark : canvasColors::kCheckerLight;
}

// Largest channel difference between the frame's document area and the full 1:1 render over the
// checkerboard.
int differenceFromFullRender(const QImage &frame, const EditorController &c, QPoint origin)
{
    // Converted because over() expects a premultiplied top, and pixel() returns this format's
    // values as stored.
    const QImage full = renderToImage(c.doc.background, c.doc.layers, c.doc.docSize).qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            // Parts of the document outside the frame are skipped. If nothing overlapped, the
            // result would be 0 and look like a perfect match, so callers must place the document
            // inside the frame.
            if (!frame.rect().contains(at))
                continue;
            worst = std::max(worst, channelDistance(frame.pixel(at), over(full.pixel(x, y), checkerAt(QPoint(x, y)))));
        }
    return worst;
}

// The engine's frame lands on the document's corner over the checkerboard, the first time and
// again on hover (its kept copy); the roads it takes are tested with the engine.
TEST_F(CanvasFrames, TheDocumentLiesOnItsCornerOverTheCheckerboard)
{
    richDocument(QSizeF(64, 48));
    s.zoom = 1;
    s.origin = QPointF(20, 30);
    // The document spans (20, 30) to (84, 78), wholly inside the 200 by 160 frame, so each of its
    // pixels is compared. One level of tolerance allows for rounding between the two ways of
    // compositing.
    EXPECT_LE(differenceFromFullRender(frame(), c, QPoint(20, 30)), 1);
    s.hoverDoc = QPointF(10, 10);
    EXPECT_LE(differenceFromFullRender(frame(), c, QPoint(20, 30)), 1);
}

TEST_F(CanvasFrames, DegenerateAndHugeDocumentsStillDraw)
{
    struct Case {
        QSizeF size;
        double zoom;
    };
    for (const Case &k : {Case{{0, 0}, 1}, Case{{1, 1}, 32}, Case{{16000, 16000}, 32}, Case{{16000, 16000}, 0.02}}) {
        c.newDocument(k.size, 0xFF808080);
        s.zoom = k.zoom;
        s.origin = QPointF(-100, -100);
        s.hoverDoc = QPointF(5, 5);
        const QImage shown = frame();
        // The document covers the canvas exactly when it is large enough to.
        const bool covers = k.size.width() * k.zoom > 300;
        // The probe lies 250 and 220 canvas pixels from the document's corner at (-100, -100). A
        // side of 16000 * 0.02 = 320 reaches past it, while 1 * 32 = 32 ends before the frame even
        // begins.
        EXPECT_EQ(shown.pixel(150, 120) == 0xFF808080, covers) << k.size.width() << " " << k.zoom;
    }
}

TEST(CanvasShadow, FadesAlongEveryEdgeOfTheDocument)
{
    // A document big enough for the nine-patch: the shade must run along each edge, not only at the corners.
    QImage out(600, 500, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    const QRectF doc(100, 100, 400, 300);
    QPainter p(&out);
    overlays::dropShadow(p, doc);
    p.end();
    // QRectF::right() and bottom() are the true edges, 500 and 400, not one less as with QRect.
    // The probes therefore sit just outside each of the four edges, near the middle of the side
    // and away from the corners.
    const QPoint outside[] = {{300, 98}, {300, int(doc.bottom()) + 8}, {98, 250}, {int(doc.right()) + 1, 250}};
    for (QPoint at : outside)
        EXPECT_LT(qRed(out.pixel(at)), 250) << "no shade beside the edge at " << at.x() << "," << at.y();
    // Far from the document the shade has faded out.
    EXPECT_EQ(out.pixel(300, 2), qRgb(255, 255, 255));
}

TEST_F(CanvasFrames, CheckerboardOnlyOnTheVisiblePartAlignedToTheCorner)
{
    c.newDocument(QSizeF(100, 100), std::nullopt);
    s.zoom = 1;
    // Canvas pixel (x, y) shows document pixel (x + 30, y + 18), so the document ends at column
    // 100 - 30 = 70 and row 100 - 18 = 82, the limits of the loops. A checkerboard aligned to the
    // frame instead of the document would fail.
    s.origin = QPointF(-30, -18);
    const QImage shown = frame(QSize(200, 150));
    for (int y = 0; y < 82; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(shown.pixel(x, y), checkerAt(QPoint(x + 30, y + 18))) << x << "," << y;
    EXPECT_EQ(shown.pixel(150, 40), kWorkspace); // beyond the shadow's reach
    EXPECT_EQ(shown.pixel(20, 140), kWorkspace);
}

TEST_F(CanvasFrames, AntsStayOneCanvasPixelWideWithFivePixelDashes)
{
    c.newDocument(QSizeF(100, 100), 0xFF808080);
    QPainterPath rect;
    rect.addRect(QRectF(10, 10, 20, 10));
    c.doc.selection = rect;
    // The selection becomes canvas x 40 to 120 and y 40 to 80. Scanning rows 30 to 49 thus meets
    // the top edge but not the bottom one.
    s.zoom = 4;
    s.origin = QPointF(0, 0);
    const QImage shown = frame(QSize(200, 150));
    auto isGrey = [&](int x, int y) { return shown.pixel(x, y) == 0xFF808080; };
    int marked = 0, markedRow = -1;
    for (int y = 30; y < 50; ++y)
        if (!isGrey(60, y)) {
            ++marked;
            markedRow = y;
        }
    EXPECT_EQ(marked, 1); // the top edge crosses column 60 as one pixel
    // Along that row: white runs of 5 pixels between black runs of 5.
    std::vector<int> whiteRuns;
    int run = 0;
    for (int x = 40; x < 120; ++x) {
        if (shown.pixel(x, markedRow) == 0xFFFFFFFF) {
            ++run;
        } else {
            // Anything not white must be pure black, so a blended, anti-aliased edge fails here.
            EXPECT_EQ(shown.pixel(x, markedRow), 0xFF000000) << x;
            if (run)
                whiteRuns.push_back(run);
            run = 0;
        }
    }
    // The edge is 80 pixels long and a black and white pair takes 10, so five full white runs
    // leave room to spare. A run still open at column 119 is not recorded, as the corner may cut
    // it short.
    ASSERT_GE(whiteRuns.size(), 5u);
    for (int r : whiteRuns)
        EXPECT_EQ(r, 5);
}

TEST_F(CanvasFrames, BrushOutlineNeverBelowTwoPixels)
{
    c.newDocument(QSizeF(1000, 1000), 0xFF808080);
    c.setTool(Tool::brush);
    c.options.brushSize = 1;
    // Drawn to scale, the brush would be 1 * 0.1 = 0.1 canvas pixels across and could not be seen.
    // Marks 2 pixels right and 3 above the centre show the minimum size, and the clear pixel 6 to
    // the right shows it stays small.
    s.zoom = 0.1;
    s.origin = QPointF(0, 0);
    s.hoverDoc = QPointF(500, 500); // canvas (50, 50)
    const QImage shown = frame();
    EXPECT_NE(shown.pixel(52, 50), 0xFF808080u);
    EXPECT_NE(shown.pixel(50, 47), 0xFF808080u);
    EXPECT_EQ(shown.pixel(56, 50), 0xFF808080u);
    c.setTool(Tool::line); // no outline for the other tools
    EXPECT_EQ(frame().pixel(52, 50), 0xFF808080u);
}

TEST_F(CanvasFrames, CropShadesOnlyTheDocumentAndShowsThirds)
{
    c.newDocument(QSizeF(90, 90), 0xFF808080);
    c.setTool(Tool::crop);
    // On the canvas the document spans 50 to 140 and the crop 80 to 110, which puts the thirds at
    // 90 and 100. The two shaded probes lie before and after the crop.
    c.cropRect = QRectF(30, 30, 30, 30);
    s.zoom = 1;
    s.origin = QPointF(50, 50);
    const QImage shown = frame(QSize(250, 250));
    const QRgb shaded = over(qPremultiply(canvasColors::kShade), 0xFF808080);
    EXPECT_EQ(shown.pixel(55, 55), shaded);
    EXPECT_EQ(shown.pixel(135, 135), shaded);
    EXPECT_EQ(shown.pixel(85, 85), 0xFF808080u);    // inside the frame
    EXPECT_EQ(shown.pixel(245, 5), kWorkspace);      // the workspace stays as it is
    EXPECT_NE(shown.pixel(90, 100), 0xFF808080u);   // the first vertical third, at canvas x 90
}

TEST_F(CanvasFrames, GradientPreviewStaysInsideTheSelectionAndTheDocument)
{
    c.newDocument(QSizeF(100, 100), 0xFF808080);
    c.setTool(Tool::gradient);
    c.options.primary = 0xFFFF0000;
    c.options.secondary = 0xFF0000FF;
    s.zoom = 1;
    s.origin = QPointF(50, 50);
    s.drag = CanvasViewState::Drag::shape;
    // The drag runs from canvas x 0 to 200, past both sides of the document at 50 and 150, so the
    // preview has to be cut at the document and not at the ends of the drag.
    s.downDoc = QPointF(-50, 50);
    s.lastDoc = QPointF(150, 50);
    const QImage whole = frame(QSize(250, 250));
    EXPECT_NE(whole.pixel(100, 100), 0xFF808080u);
    EXPECT_EQ(whole.pixel(245, 100), kWorkspace); // not past the document

    QPainterPath area;
    // On the canvas this is 60 to 90 both ways. The probe at (120, 120) is outside it but still on
    // the document, so it stays grey through the selection's clip alone.
    area.addRect(QRectF(10, 10, 30, 30));
    c.doc.selection = area;
    const QImage clipped = frame(QSize(250, 250));
    EXPECT_NE(clipped.pixel(75, 75), 0xFF808080u);
    EXPECT_EQ(clipped.pixel(120, 120), 0xFF808080u);
}

TEST_F(CanvasFrames, CloneSourceCrossOnlyWithTheCloneStamp)
{
    c.newDocument(QSizeF(100, 100), 0xFF808080);
    c.cloneSource = QPointF(50, 50);
    s.zoom = 1;
    s.origin = QPointF(50, 50);
    c.setTool(Tool::clone);
    const QImage shown = frame(QSize(250, 250));
    // The source falls on canvas (100, 100); the probes are 6 pixels along two arms and 12 along
    // one, beyond its end.
    EXPECT_NE(shown.pixel(106, 100), 0xFF808080u);
    EXPECT_NE(shown.pixel(100, 94), 0xFF808080u);
    EXPECT_EQ(shown.pixel(112, 100), 0xFF808080u); // 8 canvas pixels either side
    // The clone source stays set, so the tool change alone must remove the cross.
    c.setTool(Tool::brush);
    EXPECT_EQ(frame(QSize(250, 250)).pixel(106, 100), 0xFF808080u);
}

// Every gesture's feedback stands out from a white picture and from a black one.
TEST_F(CanvasFrames, GestureFeedbackShowsOnLightAndDarkPictures)
{
    using Drag = CanvasViewState::Drag;
    struct Case {
        const char *name;
        Tool tool;
        Drag drag;
    };
    const std::vector<QPointF> path{{20, 20}, {60, 25}, {70, 70}, {25, 60}};
    for (const Case &k : {Case{"rectangle", Tool::selRect, Drag::rect}, Case{"ellipse", Tool::selEllipse, Drag::rect},
                          Case{"lasso", Tool::selLasso, Drag::lasso}, Case{"polygon", Tool::selPolygon, Drag::none},
                          Case{"eraser", Tool::eraser, Drag::paint}, Case{"blur", Tool::blur, Drag::paint},
                          Case{"clone", Tool::clone, Drag::paint}, Case{"clone source", Tool::clone, Drag::none}}) {
        // A mark in a single colour could vanish against one of these two pictures, so each
        // gesture has to pass on both.
        for (const Color picture : {0xFFFFFFFFu, 0xFF000000u}) {
            c.newDocument(QSizeF(100, 100), picture);
            c.setTool(k.tool);
            c.options.brushSize = 10;
            c.cloneSource = QPointF(50, 50);
            s.origin = QPointF(50, 50);
            s.drag = k.drag;
            s.downDoc = path.front();
            s.lastDoc = path[2];
            // The state is shared by all cases, so both lists are reassigned on every pass;
            // otherwise the lasso's points or the polygon would leak into the next case and supply
            // contrast of their own.
            s.points = k.drag == Drag::none ? std::vector<QPointF>() : path;
            s.polygon = k.tool == Tool::selPolygon ? path : std::vector<QPointF>();
            const QImage shown = frame(QSize(200, 200));
            int contrast = 0;
            for (int y = 50; y < 150; ++y)
                for (int x = 50; x < 150; ++x)
                    contrast = std::max(contrast, channelDistance(shown.pixel(x, y), picture));
            EXPECT_GT(contrast, 100) << k.name << " on " << std::hex << picture;
        }
    }
}

TEST_F(CanvasFrames, BrushPreviewStaysInsideTheSelection)
{
    c.newDocument(QSizeF(100, 100), 0xFFFFFFFF);
    addLayer(solid(100, 100, Qt::white), QPointF(50, 50));
    c.setTool(Tool::brush);
    c.options.brushSize = 10;
    c.options.hardness = 1;
    QPainterPath left;
    left.addRect(QRectF(0, 0, 50, 100));
    c.doc.selection = left;
    s.origin = QPointF(50, 50);
    s.drag = CanvasViewState::Drag::paint;
    // The stroke crosses the selection's edge at document x 50. Both probes lie on its centre
    // line, at document (30, 30) and (70, 30), so the second stays white only if the preview is
    // clipped.
    s.points = {QPointF(10, 30), QPointF(90, 30)};
    const QImage shown = frame(QSize(200, 200));
    EXPECT_EQ(shown.pixel(80, 80), 0xFF000000u);  // inside the selection
    EXPECT_EQ(shown.pixel(120, 80), 0xFFFFFFFFu); // outside: the committed stroke leaves it too
}

TEST_F(CanvasFrames, HandlesOnlyWithTheMoveToolOnAVisibleLayer)
{
    c.newDocument(QSizeF(100, 100), 0xFF808080);
    // The layer has the same grey as the background, 128 being 0x80, so a white pixel can only
    // come from an overlay. It spans canvas 80 to 120, which puts its bottom right corner at the
    // probed handle.
    addLayer(solid(40, 40, QColor(128, 128, 128)), QPointF(50, 50));
    s.zoom = 1;
    s.origin = QPointF(50, 50);
    const QPoint scaleHandle(120, 120);
    struct Case {
        Tool tool;
        bool visible;
        bool shown;
    };
    for (const Case &k : {Case{Tool::move, true, true}, Case{Tool::brush, true, false}, Case{Tool::move, false, false}}) {
        c.setTool(k.tool);
        c.selected()->visible = k.visible;
        EXPECT_EQ(frame().pixel(scaleHandle) == 0xFFFFFFFF, k.shown) << int(k.tool) << k.visible;
    }
}

} // namespace

namespace {

TEST(CanvasAnts, DashesStopAtTheCapOnAMillionSegments)
{
    QPolygonF zigzag;
    // 1,000,001 points make a million segments, each about 40 units long.
    for (int i = 0; i <= 1000000; ++i)
        zigzag << QPointF(i * 0.5, i % 2 ? 40 : 0);
    const QPainterPath pieces = overlays::dashes({zigzag});
    int starts = 0;
    // Each dash is a subpath that opens with a move, so counting the moves counts the dashes.
    for (int i = 0; i < pieces.elementCount(); ++i)
        starts += pieces.elementAt(i).isMoveTo();
    EXPECT_EQ(starts, overlays::kMaxDashes);
}

} // namespace

namespace {

// The live stroke over a white document at zoom 1, drawn as points arrive (or all at once); a
// pen's along its discs.
QImage strokeFrame(const std::vector<QPointF> &points, size_t step, const StrokePaint &paint,
                   const std::vector<PenDisc> &discs)
{
    QImage out(120, 90, QImage::Format_ARGB32_Premultiplied);
    StrokePreview preview;
    // The preview object lives through all passes while the image is wiped before each, so the
    // last frame must show the whole stroke, however much was drawn earlier. With 61 points and a
    // step of 3, n runs 3, 6, up to 60 and then 61, where the loop breaks after painting. The step
    // must be at least 1, or n would stay at 0 for ever; an empty stroke is painted once.
    for (size_t n = std::min(step, points.size());; n = std::min(n + step, points.size())) {
        out.fill(Qt::white);
        QPainter p(&out);
        // The discs are cut to the same count as the points, so a list that is not empty needs at
        // least one disc for each point.
        const std::vector<PenDisc> arrived = discs.empty() ? discs : std::vector<PenDisc>(discs.begin(), discs.begin() + long(n));
        preview.paint(p, paint, std::vector<QPointF>(points.begin(), points.begin() + long(n)), arrived);
        if (n == points.size())
            break;
    }
    return out;
}

// The preview equals the committed stroke, for a mouse and for a pen whose pressure sets the size,
// the opacity or both (rising, then falling back along a crossing).
TEST(CanvasStrokePreview, LooksLikeTheCommittedStrokeHoweverThePointsArrive)
{
    std::vector<QPointF> points;
    std::vector<double> pressures;
    for (int i = 0; i < 60; ++i) {
        points.emplace_back(10 + i * 1.6, 45 + 25 * std::sin(i / 6.0));
        // Pressure starts at 0.2, peaks near 1 around point 30 and is back to about 0.23 at point
        // 59.
        pressures.push_back(0.2 + 0.8 * std::sin(i / 19.0));
    }
    points.emplace_back(20, 20); // a crossing, which must not build up
    pressures.push_back(0.3);

    // Fills 120 by 90 around (60, 45), so the committed image and the preview frame match pixel
    // for pixel without an offset.
    ImageLayer white(1, solid(120, 90, Qt::white), QStringLiteral("W"), Adjust{}, 1, 60, 45);
    ToolOptions options;
    // Alpha 0xB4 leaves the colour translucent, so paint laid twice at the crossing would show as
    // a darker patch.
    options.primary = 0xB4C81E3C;
    options.brushSize = 12;
    options.hardness = 1 - 2 * 2.0 / 12; // a soft edge of sigma 2
    struct Case {
        const char *name;
        bool pen, size, opacity;
        int worstSteps; // drawn apart, a mouse's anti-aliased edges meet a few levels off
    };
    for (const Case &c : {Case{"mouse", false, false, false, 6}, Case{"pen, size", true, true, false, 1},
                          Case{"pen, opacity", true, false, true, 1}, Case{"pen, both", true, true, true, 1}}) {
        SCOPED_TRACE(c.name);
        options.pressureSize = c.size;
        options.pressureOpacity = c.opacity;
        // An empty list stands for the mouse: both the preview and paintStroke then have only the
        // path to go by.
        const std::vector<PenDisc> discs = c.pen ? penDiscs(options, Tool::brush, points, pressures) : std::vector<PenDisc>{};
        EXPECT_EQ(discs.empty(), !c.pen);
        const StrokePaint paint = strokePaint(options, Tool::brush);
        const QImage atOnce = strokeFrame(points, points.size(), paint, discs);
        const QImage bySteps = strokeFrame(points, 3, paint, discs);
        const QImage committed = paintStroke(white, paint, pointsPath(points), std::nullopt, discs)
                                     .qimage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worstSteps = 0, worstCommitted = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                worstSteps = std::max(worstSteps, channelDistance(atOnce.pixel(x, y), bySteps.pixel(x, y)));
                worstCommitted = std::max(worstCommitted, channelDistance(atOnce.pixel(x, y), committed.pixel(x, y)));
            }
        EXPECT_LE(worstSteps, c.worstSteps);
        EXPECT_LE(worstCommitted, 3);
        // The wave passes here: x = 40 falls between points 18 and 19, where y is about 45.
        // Without this check, images that were all blank would agree and pass.
        EXPECT_NE(atOnce.pixel(40, 45), 0xFFFFFFFFu); // something was drawn
    }
}

} // namespace
