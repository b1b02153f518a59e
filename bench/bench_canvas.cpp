// Canvas frames over a 4000 × 3000 document with six layers, on a 1600 × 1000 canvas, against a
// plain copy of the canvas-sized image (the least any frame costs to hand over). Each frame is drawn
// by the canvas painter into an image, as a paint event would: hover and pan (fitted, at 100 % and
// at 3200 %, where document pixels show as squares), a layer dragged, an
// adjustment slider dragged, a 600-point brush stroke preview (drawn, then growing a point a frame;
// from a mouse and from a pen whose pressure sets the size), a wheel zoom step (the last rendering
// stretched) and the sharp render that follows when the wheel rests. A floating piece of
// 3000 × 2000 pixels on a 6000 × 4000 photo: the press that lifts it (the lift and its frame), the
// first frame of the drag after it, and the frames that move and turn it; each drag frame must stay
// within a drag's 16 ms.

#include "controller/editor_controller.h"
#include "support/bench_images.h"
#include "support/time_collector.h"
#include "ui/canvas/canvas_painter.h"
#include "ui/canvas/canvas_view_state.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace lumetra;

namespace {

constexpr int kW = 4000, kH = 3000;
const QSize kCanvas(1600, 1000);

std::shared_ptr<ImageLayer> addImage(EditorController &c, const Image &image, double x, double y)
{
    auto layer = std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("layer"), Adjust{}, 1, x, y);
    c.doc.layers.push_back(layer);
    return layer;
}

// The scene: a photo; a second photo multiplied at 60 % with brightness, hue and blur 10; a layer
// with a drop shadow; a text with two outlines and three glows; an image turned 45°; a small layer.
void scene(EditorController &c)
{
    c.newDocument(QSizeF(kW, kH), 0xFF202830);
    addImage(c, bench::photoLike(kW, kH, 1), kW / 2.0, kH / 2.0);
    auto produit = addImage(c, bench::photoLike(kW, kH, 2), kW / 2.0, kH / 2.0);
    produit->blend = BlendMode::multiply;
    produit->opacity = 0.6;
    produit->adjust.brightness = 15;
    produit->adjust.hue = 30;
    produit->adjust.blur = 10;
    auto shadowed = addImage(c, bench::photoLike(1200, 900, 3), 1200, 900);
    shadowed->shadowColor = 0xB0000000;
    shadowed->shadowBlur = 24;
    auto text = std::make_shared<TextLayer>(c.takeId(), QStringLiteral("text"), QStringLiteral("Lumetra"), 2000, 2200);
    text->fontSize = 320;
    text->outlineWidth = 8;
    text->outline2Width = 16;
    text->shadows = {TextShadowSpec{0xFFFF00FF, 0, 0, 20}, TextShadowSpec{0xFF00FFFF, 0, 0, 40},
                     TextShadowSpec{0xFFFFFFFF, 0, 0, 60}};
    c.doc.layers.push_back(text);
    auto rotated = addImage(c, bench::photoLike(1000, 800, 4), 3000, 1000);
    rotated->rotation = std::numbers::pi / 4;
    auto small = addImage(c, bench::photoLike(200, 150, 5), 600, 2500);
    c.doc.selectedId = small->id;
}

// One canvas: the controller, the view state at fit zoom, the painter and the frame it draws into.
struct Canvas {
    Canvas()
    {
        scene(c);
        s.layout(QSizeF(kCanvas), c.doc.docSize);
        frame.fill(Qt::black);
        draw(); // the first render of a new document is not a frame being measured
    }
    void draw()
    {
        QPainter p(&frame);
        painter.paint(p, kCanvas, 1, false);
    }
    EditorController c;
    CanvasViewState s;
    CanvasPainter painter{c, s};
    QImage frame{kCanvas, QImage::Format_ARGB32_Premultiplied};
};

void floorCopy(benchmark::State &state)
{
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::gray);
    for (auto _ : state) {
        QImage out = canvas.copy();
        benchmark::DoNotOptimize(out.constBits());
    }
}

// zoom 0: the fitted view.
void hover(benchmark::State &state, double zoom)
{
    Canvas canvas;
    canvas.c.setTool(Tool::brush);
    if (zoom != 0)
        canvas.s.zoomTo(zoom);
    canvas.draw();
    int i = 0;
    for (auto _ : state) {
        // Across the canvas's middle row, 5 canvas pixels a frame.
        canvas.s.hoverDoc = canvas.s.toDoc(QPointF(300 + (i++ % 200) * 5, 500));
        canvas.draw();
    }
}

void pan(benchmark::State &state, double zoom)
{
    Canvas canvas;
    if (zoom != 0)
        canvas.s.zoomTo(zoom);
    canvas.draw();
    const QPointF start = canvas.s.origin;
    int i = 0;
    for (auto _ : state) {
        // 600 canvas pixels one way and back, 4 a frame, as a hand drag does: beyond the margin
        // rendered around the canvas, so the figure includes the strips it renders.
        const int step = i++ % 300;
        canvas.s.origin = start + QPointF(4, 3) * (step < 150 ? step : 300 - step);
        canvas.draw();
    }
}

void layerMove(benchmark::State &state, size_t index)
{
    Canvas canvas;
    const LayerPtr layer = canvas.c.doc.layers[index];
    const double x = layer->x;
    int i = 0;
    for (auto _ : state) {
        layer->x = x + (i % 2 ? 7 : 0) + i % 50;
        ++i;
        canvas.draw();
    }
}

void slider(benchmark::State &state, bool blur)
{
    Canvas canvas;
    Adjust &adjust = canvas.c.doc.layers[0]->asImage()->adjust;
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 40;
        if (blur)
            adjust.blur = 1 + step * 0.5;
        else
            adjust.brightness = step - 20;
        canvas.draw();
    }
}

// pen: the points carry a pen's pressure, which sets the stroke's size.
void strokePreview(benchmark::State &state, bool pen)
{
    Canvas canvas;
    canvas.c.setTool(Tool::brush);
    canvas.c.options.brushSize = 40;
    canvas.s.drag = CanvasViewState::Drag::paint;
    for (int i = 0; i < 600; ++i) {
        const double t = i / 599.0;
        canvas.s.points.emplace_back(100 + t * (kW - 200), kH / 2.0 + kH / 3.0 * std::sin(t * 6 * std::numbers::pi));
        if (pen)
            canvas.s.pressures.push_back(0.6 + 0.4 * std::sin(t * 6 * std::numbers::pi));
    }
    int i = 0;
    for (auto _ : state) {
        canvas.s.hoverDoc = canvas.s.points[size_t(i++ % 600)];
        canvas.draw();
    }
}

// A stroke drawn point by point, one point a frame, as a drag paints it (a new stroke every 600
// points); pen: with a pen's pressure setting its size.
void strokeGrowing(benchmark::State &state, bool pen)
{
    Canvas canvas;
    canvas.c.setTool(Tool::brush);
    canvas.c.options.brushSize = 40;
    canvas.s.drag = CanvasViewState::Drag::paint;
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 600;
        if (step == 0) {
            canvas.s.points.clear();
            canvas.s.pressures.clear();
        }
        const double t = step / 599.0;
        canvas.s.points.emplace_back(100 + t * (kW - 200), kH / 2.0 + kH / 3.0 * std::sin(t * 6 * std::numbers::pi));
        if (pen)
            canvas.s.pressures.push_back(0.6 + 0.4 * std::sin(t * 6 * std::numbers::pi));
        canvas.s.hoverDoc = canvas.s.points.back();
        canvas.draw();
    }
}

// quick: the stretched frames while the wheel turns; otherwise the sharp render once it rests.
void wheelStep(benchmark::State &state, bool quick)
{
    Canvas canvas;
    canvas.painter.setQuickZoom(quick);
    int i = 0;
    for (auto _ : state) {
        // Four steps in, four steps out.
        canvas.s.zoomBy(i++ % 8 < 4 ? 1.12 : 1 / 1.12, QPointF(800, 500));
        canvas.draw();
    }
}

// A 6000 × 4000 photo over a background colour, a 3000 × 2000 rectangle of it selected, at fit.
struct FloatingCanvas {
    static constexpr int kW = 6000, kH = 4000;
    FloatingCanvas()
    {
        c.newDocument(QSizeF(kW, kH), 0xFF202830);
        c.select(addImage(c, bench::photoLike(kW, kH, 6), kW / 2.0, kH / 2.0)->id);
        QPainterPath selected;
        selected.addRect(QRectF(1500, 1000, 3000, 2000));
        c.addSelection(selected, false, false);
        s.layout(QSizeF(kCanvas), c.doc.docSize);
        frame.fill(Qt::black);
        draw();
    }
    void draw()
    {
        QPainter p(&frame);
        painter.paint(p, kCanvas, 1, false);
    }
    EditorController c;
    CanvasViewState s;
    CanvasPainter painter{c, s};
    QImage frame{kCanvas, QImage::Format_ARGB32_Premultiplied};
};

// The press: the pixels lifted, then drawn with their hole (firstMove false); or, the lift done
// untimed, the first frame of the drag that follows it.
void pieceLift(benchmark::State &state, bool firstMove)
{
    FloatingCanvas canvas;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.c.cancelFloating();
        canvas.draw();
        if (!firstMove)
            state.ResumeTiming();
        if (!canvas.c.liftSelection(false)) {
            state.SkipWithError("nothing was lifted");
            break;
        }
        canvas.draw();
        if (firstMove)
            state.ResumeTiming();
        else
            state.PauseTiming();
        canvas.c.moveFloating(QPointF(4, 3));
        canvas.draw();
        if (!firstMove)
            state.ResumeTiming();
    }
}

// The frames that follow: the piece moved (turned, when turn is set) frame after frame.
void pieceDrag(benchmark::State &state, bool turn)
{
    FloatingCanvas canvas;
    if (!canvas.c.liftSelection(false)) {
        state.SkipWithError("nothing was lifted");
        return;
    }
    canvas.draw();
    const LayerBase start = canvas.c.floating()->piece->base();
    int i = 0;
    for (auto _ : state) {
        LayerBase placement = start;
        placement.x += 7 * (i % 50);
        placement.y += 3 * (i % 50);
        if (turn)
            placement.rotation = 0.01 * (i % 50);
        ++i;
        canvas.c.placeFloating(placement);
        canvas.draw();
    }
}

const char *kFloor = "Floor/copyCanvasImage";

class RatioReporter : public bench::TimeCollector {
public:
    void Finalize() override
    {
        TimeCollector::Finalize();
        const double floor = m_times.count(kFloor) ? m_times[kFloor] : 0;
        std::printf("\n%-34s %10s %8s\n", "frame", "ms", "x copy");
        for (const auto &[name, time] : m_times)
            std::printf("%-34s %10.3f %8.1f\n", name.c_str(), time, floor > 0 ? time / floor : 0.0);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto add = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1);
    };
    add(kFloor, floorCopy);
    add("Frame/hover", [](benchmark::State &s) { hover(s, 0); });
    add("Frame/hoverZoom32", [](benchmark::State &s) { hover(s, 32); });
    add("Frame/panFit", [](benchmark::State &s) { pan(s, 0); });
    add("Frame/panZoom1", [](benchmark::State &s) { pan(s, 1); });
    add("Frame/panZoom32", [](benchmark::State &s) { pan(s, 32); });
    add("Frame/moveShadowedLayerFit", [](benchmark::State &s) { layerMove(s, 2); });
    add("Frame/moveSmallLayerFit", [](benchmark::State &s) { layerMove(s, 5); });
    add("Frame/brightnessSliderFit", [](benchmark::State &s) { slider(s, false); });
    add("Frame/blurSliderFit", [](benchmark::State &s) { slider(s, true); });
    add("Frame/strokePreview600", [](benchmark::State &s) { strokePreview(s, false); });
    add("Frame/strokePreviewPen600", [](benchmark::State &s) { strokePreview(s, true); });
    add("Frame/strokeGrowing", [](benchmark::State &s) { strokeGrowing(s, false); });
    add("Frame/strokeGrowingPen", [](benchmark::State &s) { strokeGrowing(s, true); });
    add("Frame/wheelZoomStep", [](benchmark::State &s) { wheelStep(s, true); });
    add("Frame/zoomSharpRender", [](benchmark::State &s) { wheelStep(s, false); });
    add("Frame/liftPiece3000x2000", [](benchmark::State &s) { pieceLift(s, false); });
    add("Frame/firstMovePiece3000x2000", [](benchmark::State &s) { pieceLift(s, true); });
    add("Frame/movePiece3000x2000", [](benchmark::State &s) { pieceDrag(s, false); });
    add("Frame/turnPiece3000x2000", [](benchmark::State &s) { pieceDrag(s, true); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
