// The editor's operations on a 4000 × 3000 document, against their floor: each one produces a new
// image of the layer, so copying the layer's 48 MB is the least it can cost. The floor is that copy
// into memory already touched (a memcpy into the same buffer each time), as the operations get
// their buffers from the pixel pool; a copy into fresh pages pays a page fault per 4 KB on top.
//
// Each operation is timed as the program runs it: the commit with its checkpoint, then the
// history's work on the step (the worker tiling the picture the document let go of) until it is
// done. The pictures are the document's own, as an opened file's are, so the history tiles them.
// Strokes and fills follow one another on the same layer with no undo, each in a new colour so
// that every one changes its tiles; the eraser, blur and clone strokes first get, untimed, a fresh
// brush stroke to work on. Operations that change the layer list (merge, flatten, bake, copy and
// paste) start each time from a new document set up untimed, so the history tiles the pictures
// they let go of whole, as after opening them.
// A floating piece of 3000 × 2000 on a 6000 × 4000 layer is put down (moved by whole pixels, then
// turned), lifted and placed untimed each time, against the copy of that layer's 96 MB.
// A summary at the end prints each time, its two parts (until the new image is stored, then the
// history's work) and its ratio to the copy; copy-and-paste of a rotated layer and hit-testing
// 200 layers are printed as plain figures.
// The history list's jump of 30 steps is compared with its peer, a single undo, in the same
// history of 40 brush strokes: both are the call the UI thread waits for (the history's tiling
// afterwards is on its worker), and the jump's slowest call is printed as the longest stall.

#include "controller/editor_controller.h"
#include "controller/paint_ops.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// Pixels of their own that nothing else shares, as a decoded file's: the history tiles a picture
// only once it alone keeps it.
Image ownCopy(const Image &image) { return Image(image.qimage().copy()); }

std::shared_ptr<ImageLayer> addLayer(EditorController &c, const Image &image, double x = kW / 2.0,
                                     double y = kH / 2.0)
{
    auto layer = std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("layer"), Adjust{}, 1, x, y);
    c.doc.layers.push_back(layer);
    c.doc.selectedId = layer->id;
    return layer;
}

// A 4000 × 3000 document with a copy of the given picture as its one selected layer.
void photoDocument(EditorController &c, const Image &image = photo())
{
    c.newDocument(QSizeF(kW, kH), std::nullopt);
    addLayer(c, ownCopy(image));
}

// A different opaque colour at each call, so that no two strokes leave the same pixels.
QRgb nextColor()
{
    static quint32 n = 0;
    ++n;
    return 0xFF000000 | ((n * 0x9E3779B1u) & 0xFFFFFF);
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

// Where the time of the timed commits went: until the new image was stored (what the user waits
// for) and then in the history's work (on its worker, beside what the user does next).
struct Split {
    double commit = 0, history = 0;
    void report(benchmark::State &state) const
    {
        state.counters["commit_ms"] = benchmark::Counter(commit * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["history_ms"] = benchmark::Counter(history * 1e3, benchmark::Counter::kAvgIterations);
    }
};

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The operation as the program runs it: op (the commit and its checkpoint), then the history's
// work on the new step until the worker is done. It must record one undo step.
bool commitAndSettle(benchmark::State &state, EditorController &c, const std::function<void()> &op,
                     Split *split = nullptr)
{
    const size_t before = c.history().undoStack().size();
    const auto start = std::chrono::steady_clock::now();
    op();
    const double committed = since(start);
    c.history().settle();
    if (split) {
        split->commit += committed;
        split->history += since(start) - committed;
    }
    // Beyond the limit the oldest step goes as the new one comes: the stack stays full.
    const size_t after = c.history().undoStack().size();
    if (after != before + 1 && !(before == size_t(History::kLimit) && after == before)) {
        state.SkipWithError("the operation recorded no undo step");
        return false;
    }
    return true;
}

// Successive commits on the same document: prepare (untimed) readies the next one.
void timeInTurn(benchmark::State &state, EditorController &c, const std::function<void()> &prepare,
                const std::function<void()> &op)
{
    // Untimed: the first commit also tiles the opened picture whole, which no later one does.
    prepare();
    if (!commitAndSettle(state, c, op))
        return;
    Split split;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        if (!commitAndSettle(state, c, op, &split))
            break;
    }
    split.report(state);
}

// Each commit on a new document that setUp makes untimed.
void timeFromNew(benchmark::State &state, EditorController &c, const std::function<void()> &setUp,
                 const std::function<void()> &op)
{
    Split split;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        c.history().settle();
        state.ResumeTiming();
        if (!commitAndSettle(state, c, op, &split))
            break;
    }
    split.report(state);
}

// A copy into the same destination each time: its pages are already mapped, as the pixel pool's are.
void floorCopy(benchmark::State &state)
{
    const QImage &src = photo().qimage();
    std::vector<uchar> dst(size_t(src.sizeInBytes()));
    std::memset(dst.data(), 0, dst.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::ClobberMemory();
    }
}

// A pen's pressure along a stroke: rising and falling three times between 0.2 and 1.
std::vector<double> penPressures(int count)
{
    std::vector<double> pressures;
    for (int i = 0; i < count; ++i)
        pressures.push_back(0.6 + 0.4 * std::sin(i * 6 * M_PI / (count - 1)));
    return pressures;
}

// pen: the same stroke with a pen's pressure setting its size (the default ticks), or its size and
// opacity.
enum class Pen { none, size, sizeAndOpacity };

void stroke(benchmark::State &state, Tool tool, Pen pen = Pen::none)
{
    EditorController c;
    photoDocument(c);
    c.options.brushSize = 40;
    c.options.hardness = 0.8;
    c.options.pressureOpacity = pen == Pen::sizeAndOpacity;
    const std::vector<QPointF> points = wave(600);
    const std::vector<double> pressures = pen == Pen::none ? std::vector<double>{} : penPressures(600);
    timeInTurn(state, c, [&] { c.options.primary = nextColor(); },
               [&] { finish(paintops::commitStroke(c, tool, points, pressures)); });
}

// Eraser, blur and clone strokes, each over a brush stroke of a new colour along its path, painted
// untimed as the program paints it, so that every stroke changes pixels it has not seen.
void overFreshPaint(benchmark::State &state, Tool tool, double size, const std::vector<QPointF> &points)
{
    EditorController c;
    photoDocument(c);
    c.options.brushSize = size;
    c.cloneSource = points.front() + QPointF(-80, 300);
    timeInTurn(state, c, [&] {
        c.options.primary = nextColor();
        finish(paintops::commitStroke(c, Tool::brush, points));
        c.history().settle();
    }, [&] { finish(paintops::commitStroke(c, tool, points)); });
}

// A history full of brush strokes on the photo, each with its tiles, settled.
void strokeHistory(EditorController &c)
{
    photoDocument(c);
    c.options.brushSize = 40;
    const std::vector<QPointF> points = wave(40);
    for (int i = 0; i < History::kLimit; ++i) {
        c.options.primary = nextColor();
        finish(paintops::commitStroke(c, Tool::brush, points));
        c.history().settle();
    }
}

// Goes steps back, timed as the UI waits for it, then comes forward again untimed.
void historyJump(benchmark::State &state, int steps)
{
    EditorController c;
    strokeHistory(c);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.travel(-steps);
        slowest = std::max(slowest, since(start));
        state.PauseTiming();
        c.history().settle();
        if (c.history().redoStack().size() != size_t(steps)) {
            state.SkipWithError("the jump did not go back that many steps");
            break;
        }
        c.travel(steps);
        c.history().settle();
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest * 1e3;
}

void bucket(benchmark::State &state)
{
    EditorController c;
    photoDocument(c, flatPhoto());
    // Each fill a shade of the area's own colour, so that it fills the same area and no more.
    constexpr QRgb kShade = 0xFF5A8CC8;
    c.options.primary = kShade + 1;
    // Untimed: the fill must reach the far corner of the flat area, or the figure means nothing.
    finish(paintops::commitBucket(c, QPointF(kW / 2.0, kH / 2.0)));
    const bool filled = c.selected()->asImage()->image.qimage().pixel(210, 160) == kShade + 1;
    if (!filled) {
        state.SkipWithError("the bucket did not fill the flat area");
        return;
    }
    int shade = 1;
    timeInTurn(state, c, [&] { c.options.primary = kShade + 1 + (++shade % 32); },
               [&] { finish(paintops::commitBucket(c, QPointF(kW / 2.0, kH / 2.0))); });
    // Untimed: no fill ran out of the area, or later fills covered more than the first.
    const QImage after = c.selected()->asImage()->image.qimage(), &before = flatPhoto().qimage();
    const QRect area(200, 150, kW - 400, kH - 300);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!area.contains(x, y) && after.pixel(x, y) != before.pixel(x, y)) {
                state.SkipWithError("a fill ran out of the flat area");
                return;
            }
}

void mergeDown(benchmark::State &state)
{
    EditorController c;
    timeFromNew(state, c, [&] {
        photoDocument(c);
        addLayer(c, ownCopy(bench::translucent(kW, kH)));
    }, [&] { c.mergeDown(); });
}

void flattenAll(benchmark::State &state)
{
    EditorController c;
    const Image over = bench::translucent(kW, kH);
    timeFromNew(state, c, [&] {
        photoDocument(c);
        const Image ownOver = ownCopy(over), ownPhoto = c.selected()->asImage()->image;
        for (int i = 1; i < 10; ++i)
            addLayer(c, i % 2 ? ownOver : ownPhoto, kW / 2.0 + 40 * i, kH / 2.0 - 30 * i)->opacity = 0.8;
    }, [&] { c.flattenAll(); });
}

void bakeAdjust(benchmark::State &state)
{
    EditorController c;
    timeFromNew(state, c, [&] {
        photoDocument(c);
        c.selected()->asImage()->adjust.blur = 10;
    }, [&] { c.bakeAdjust(); });
}

void copyPasteRotated(benchmark::State &state)
{
    EditorController c;
    timeFromNew(state, c, [&] {
        photoDocument(c);
        c.selected()->rotation = 45;
    }, [&] {
        if (!c.copy())
            state.SkipWithError("copy found nothing to copy");
        c.paste();
    });
}

constexpr int kBigW = 6000, kBigH = 4000;

const Image &bigPhoto()
{
    static const Image image = bench::photoLike(kBigW, kBigH, 6);
    return image;
}

void floorCopyBig(benchmark::State &state)
{
    const QImage &src = bigPhoto().qimage();
    std::vector<uchar> dst(size_t(src.sizeInBytes()));
    std::memset(dst.data(), 0, dst.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::ClobberMemory();
    }
}

// The piece lifted from the middle of the layer and placed (untimed), then put down.
void commitPiece(benchmark::State &state, double turn)
{
    EditorController c;
    c.newDocument(QSizeF(kBigW, kBigH), std::nullopt);
    addLayer(c, ownCopy(bigPhoto()), kBigW / 2.0, kBigH / 2.0);
    QPainterPath selected;
    selected.addRect(QRectF(1500, 1000, 3000, 2000));
    int i = 0;
    timeInTurn(state, c, [&] {
        c.doc.selection = selected;
        if (!c.liftSelection(false)) {
            state.SkipWithError("nothing was lifted");
            return;
        }
        LayerBase placement = c.floating()->piece->base();
        placement.x += 200 + (++i % 7);
        placement.y += 120;
        placement.rotation = turn;
        c.placeFloating(placement);
    }, [&] { c.commitFloating(); });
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

const char *kFloor = "Floor/warmCopy48MB";
const char *kUndoOne = "History/undoOne";
const char *kJump30 = "History/jump30";
const char *kBigFloor = "Floor/warmCopy96MB";
// The floating piece's figures compare with the copy of their own layer.
bool onTheBigLayer(const std::string &name) { return name.rfind("Floating/", 0) == 0 || name == kBigFloor; }

// Prints the usual console output, then one line per operation: its time, the part until the new
// image was stored and the history's part, and the time's ratio to the copy.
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
                const auto commit = run.counters.find("commit_ms"), history = run.counters.find("history_ms");
                if (commit != run.counters.end() && history != run.counters.end())
                    m_split[name] = {commit->second.value, history->second.value};
                if (const auto slowest = run.counters.find("slowest_ms"); slowest != run.counters.end())
                    m_slowest[name] = slowest->second.value;
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double small = m_time.count(kFloor) ? seconds(m_time[kFloor]) : 0;
        const double big = m_time.count(kBigFloor) ? seconds(m_time[kBigFloor]) : 0;
        std::printf("\n%-30s %10s %5s %10s %10s %8s\n", "operation", "time", "unit", "commit ms", "history ms",
                    "x copy");
        for (const std::string &name : m_order) {
            const double floor = onTheBigLayer(name) ? big : small;
            const auto [value, unit] = m_time[name];
            const auto split = m_split.find(name);
            char commit[16] = "-", history[16] = "-";
            if (split != m_split.end()) {
                std::snprintf(commit, sizeof commit, "%.2f", split->second.first);
                std::snprintf(history, sizeof history, "%.2f", split->second.second);
            }
            // No floor to compare with: the figure alone (the history's jump has its own peer, below).
            if (name.rfind("Absolute/", 0) == 0 || name.rfind("History/", 0) == 0)
                std::printf("%-30s %10.2f %5s %10s %10s %8s\n", name.c_str(), value, benchmark::GetTimeUnitString(unit),
                            commit, history, "-");
            else
                std::printf("%-30s %10.2f %5s %10s %10s %8.2f\n", name.c_str(), value,
                            benchmark::GetTimeUnitString(unit), commit, history,
                            floor > 0 ? seconds(m_time[name]) / floor : 0.0);
        }
        if (m_time.count(kUndoOne) && m_time.count(kJump30))
            std::printf("\nhistory jump of 30 steps: %.2f x a single undo (at most 30), slowest call %.1f ms (at most 100)\n",
                        seconds(m_time[kJump30]) / seconds(m_time[kUndoOne]), m_slowest[kJump30]);
    }

private:
    using Time = std::pair<double, benchmark::TimeUnit>; // as printed, in the run's unit
    static double seconds(const Time &t) { return t.first / benchmark::GetTimeUnitMultiplier(t.second); }

    std::vector<std::string> m_order;
    std::map<std::string, Time> m_time;
    std::map<std::string, std::pair<double, double>> m_split; // commit and history, ms per iteration
    std::map<std::string, double> m_slowest;                  // the slowest call, ms
};

void registerAll()
{
    auto add = [](const std::string &name, auto fn) {
        // A few hundred milliseconds per iteration: run long enough for several of them.
        return benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    };
    add(kFloor, floorCopy);
    add("Stroke/brush600", [](benchmark::State &s) { stroke(s, Tool::brush); });
    add("Stroke/brushPen600", [](benchmark::State &s) { stroke(s, Tool::brush, Pen::size); });
    add("Stroke/brushPenOpacity600", [](benchmark::State &s) { stroke(s, Tool::brush, Pen::sizeAndOpacity); });
    add("Stroke/airbrush600", [](benchmark::State &s) { stroke(s, Tool::airbrush); });
    add("Stroke/airbrushPen600", [](benchmark::State &s) { stroke(s, Tool::airbrush, Pen::size); });
    add("Stroke/eraser600", [](benchmark::State &s) { overFreshPaint(s, Tool::eraser, 40, wave(600)); });
    add("Bucket/largeFlatRegion", bucket);
    add("Stroke/blur200x60", [](benchmark::State &s) { overFreshPaint(s, Tool::blur, 60, wave(200)); });
    add("Stroke/clone200x60", [](benchmark::State &s) { overFreshPaint(s, Tool::clone, 60, wave(200)); });
    add("Layers/mergeDown2", mergeDown);
    add("Layers/flattenAll10", flattenAll);
    add("Layers/bakeAdjustBlur10", bakeAdjust);
    add("Absolute/copyPasteRotated45", copyPasteRotated);
    add("Absolute/hitTest200layers", hitTest)->Unit(benchmark::kMicrosecond);
    add(kUndoOne, [](benchmark::State &s) { historyJump(s, 1); });
    add(kJump30, [](benchmark::State &s) { historyJump(s, 30); });
    add(kBigFloor, floorCopyBig);
    add("Floating/commitMoved3000x2000", [](benchmark::State &s) { commitPiece(s, 0); });
    add("Floating/commitTurned3000x2000", [](benchmark::State &s) { commitPiece(s, 0.3); });
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    photo();
    flatPhoto();
    bigPhoto();
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
