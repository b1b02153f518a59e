// The editor's operations on a 4000 × 3000 document, against their floor: each one produces a new
// image of the layer, so a plain copy of the layer's pixels (QImage::copy into a fresh image) is the
// least it can cost. Every iteration starts from the same document: the operation's undo step is
// taken back outside the timed region. A summary at the end prints each time and its ratio to the
// copy; copy-and-paste of a rotated layer and hit-testing 200 layers are printed as plain figures.

#include "controller/editor_controller.h"
#include "controller/paint_ops.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace lumetra;

namespace {

constexpr int kW = 4000, kH = 3000;

const Image &photo()
{
    static const Image image = bench::photoLike(kW, kH);
    return image;
}

// The photo with a flat rectangle over most of it, for the bucket.
const Image &flatPhoto()
{
    static const Image image = [] {
        QImage pixels = photo().qimage().copy();
        QPainter p(&pixels);
        p.fillRect(QRect(200, 150, kW - 400, kH - 300), QColor(90, 140, 200));
        p.end();
        return Image(pixels);
    }();
    return image;
}

std::shared_ptr<ImageLayer> addLayer(EditorController &c, const Image &image, double x = kW / 2.0,
                                     double y = kH / 2.0)
{
    auto layer = std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("layer"), Adjust{}, 1, x, y);
    c.doc.layers.push_back(layer);
    c.doc.selectedId = layer->id;
    return layer;
}

// A 4000 × 3000 document with the given picture as its one selected layer.
void photoDocument(EditorController &c, const Image &image = photo())
{
    c.newDocument(QSizeF(kW, kH), std::nullopt);
    addLayer(c, image);
}

// A wavy line across the picture.
std::vector<QPointF> wave(int count)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        points.emplace_back(100 + t * (kW - 200), kH / 2.0 + kH / 3.0 * std::sin(t * 6 * M_PI));
    }
    return points;
}

// editPixels' continuation runs on this thread; with a synchronous producer it has already run,
// but let the event loop deliver it if not.
void finish(QFuture<void> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents();
    future.waitForFinished(); // rethrows a failure
}

// Times op on the document, then takes its undo step back untimed. The operation must change the
// selected layer's pixels or the layer list, or the run is reported as an error.
void timeWithUndo(benchmark::State &state, EditorController &c, const std::function<void()> &op)
{
    for (auto _ : state) {
        const size_t steps = c.history().undoStack().size();
        op();
        state.PauseTiming();
        if (c.history().undoStack().size() != steps + 1) {
            state.SkipWithError("the operation recorded no undo step");
            break;
        }
        c.undo();
        state.ResumeTiming();
    }
}

void floorCopy(benchmark::State &state)
{
    const QImage &src = photo().qimage();
    for (auto _ : state) {
        QImage out = src.copy();
        benchmark::DoNotOptimize(out.constBits());
    }
}

void stroke(benchmark::State &state, Tool tool)
{
    EditorController c;
    photoDocument(c);
    c.options.brushSize = 40;
    c.options.hardness = 0.8;
    c.options.primary = 0xFFD03020;
    const std::vector<QPointF> points = wave(600);
    timeWithUndo(state, c, [&] { finish(paintops::commitStroke(c, tool, points)); });
}

void retouch(benchmark::State &state, Tool tool)
{
    EditorController c;
    photoDocument(c);
    c.options.brushSize = 60;
    const std::vector<QPointF> points = wave(200);
    c.cloneSource = points.front() + QPointF(-80, 300);
    timeWithUndo(state, c, [&] { finish(paintops::commitStroke(c, tool, points)); });
}

void bucket(benchmark::State &state)
{
    EditorController c;
    photoDocument(c, flatPhoto());
    c.options.primary = 0xFF20A040;
    // Untimed: the fill must reach the far corner of the flat area, or the figure means nothing.
    finish(paintops::commitBucket(c, QPointF(kW / 2.0, kH / 2.0)));
    const bool filled = c.selected()->asImage()->image.qimage().pixel(210, 160) == 0xFF20A040;
    c.undo();
    if (!filled) {
        state.SkipWithError("the bucket did not fill the flat area");
        return;
    }
    timeWithUndo(state, c, [&] { finish(paintops::commitBucket(c, QPointF(kW / 2.0, kH / 2.0))); });
}

void mergeDown(benchmark::State &state)
{
    EditorController c;
    photoDocument(c);
    addLayer(c, bench::translucent(kW, kH));
    timeWithUndo(state, c, [&] { c.mergeDown(); });
}

void flattenAll(benchmark::State &state)
{
    EditorController c;
    photoDocument(c);
    const Image over = bench::translucent(kW, kH);
    for (int i = 1; i < 10; ++i)
        addLayer(c, i % 2 ? over : photo(), kW / 2.0 + 40 * i, kH / 2.0 - 30 * i)->opacity = 0.8;
    timeWithUndo(state, c, [&] { c.flattenAll(); });
}

void bakeAdjust(benchmark::State &state)
{
    EditorController c;
    photoDocument(c);
    c.selected()->asImage()->adjust.blur = 10;
    timeWithUndo(state, c, [&] { c.bakeAdjust(); });
}

void copyPasteRotated(benchmark::State &state)
{
    EditorController c;
    photoDocument(c);
    c.selected()->rotation = 45;
    timeWithUndo(state, c, [&] {
        if (!c.copy())
            state.SkipWithError("copy found nothing to copy");
        c.paste();
    });
}

void hitTest(benchmark::State &state)
{
    EditorController c;
    c.newDocument(QSizeF(kW, kH), std::nullopt);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kW), y(0, kH), angle(0, 360);
    const Image small = bench::photoLike(120, 90);
    for (int i = 0; i < 200; ++i)
        addLayer(c, small, x(random), y(random))->rotation = angle(random);
    std::vector<QPointF> points(4096);
    for (QPointF &p : points)
        p = QPointF(x(random), y(random));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const LayerPtr hit = c.hitTest(points[i++ % points.size()]);
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(std::max<size_t>(i, 1));
}

const char *kFloor = "Floor/QImage::copy";

// Prints the usual console output, then one line per operation: its time and its ratio to the copy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                const std::string name = run.run_name.function_name;
                m_order.push_back(name);
                m_time[name] = {run.GetAdjustedRealTime(), run.time_unit};
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = m_time.count(kFloor) ? seconds(m_time[kFloor]) : 0;
        std::printf("\n%-30s %10s %5s %8s\n", "operation", "time", "unit", "x copy");
        for (const std::string &name : m_order) {
            const auto [value, unit] = m_time[name];
            if (name.rfind("Absolute/", 0) == 0) // no floor to compare with: the figure alone
                std::printf("%-30s %10.2f %5s %8s\n", name.c_str(), value, benchmark::GetTimeUnitString(unit), "-");
            else
                std::printf("%-30s %10.2f %5s %8.2f\n", name.c_str(), value, benchmark::GetTimeUnitString(unit),
                            floor > 0 ? seconds(m_time[name]) / floor : 0.0);
        }
    }

private:
    using Time = std::pair<double, benchmark::TimeUnit>; // as printed, in the run's unit
    static double seconds(const Time &t) { return t.first / benchmark::GetTimeUnitMultiplier(t.second); }

    std::vector<std::string> m_order;
    std::map<std::string, Time> m_time;
};

void registerAll()
{
    auto add = [](const std::string &name, auto fn) {
        // A few hundred milliseconds per iteration: run long enough for several of them.
        return benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    };
    add(kFloor, floorCopy);
    add("Stroke/brush600", [](benchmark::State &s) { stroke(s, Tool::brush); });
    add("Stroke/airbrush600", [](benchmark::State &s) { stroke(s, Tool::airbrush); });
    add("Stroke/eraser600", [](benchmark::State &s) { stroke(s, Tool::eraser); });
    add("Bucket/largeFlatRegion", bucket);
    add("Stroke/blur200x60", [](benchmark::State &s) { retouch(s, Tool::blur); });
    add("Stroke/clone200x60", [](benchmark::State &s) { retouch(s, Tool::clone); });
    add("Layers/mergeDown2", mergeDown);
    add("Layers/flattenAll10", flattenAll);
    add("Layers/bakeAdjustBlur10", bakeAdjust);
    add("Absolute/copyPasteRotated45", copyPasteRotated);
    add("Absolute/hitTest200layers", hitTest)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    photo();
    flatPhoto();
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
