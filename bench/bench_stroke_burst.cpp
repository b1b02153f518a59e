// How long the calling thread (the UI thread in the program) waits on each commit when changes come
// one after another on a 6000 × 4000 layer, the history tiling the pictures they let go of in the
// background. Three sequences: 20 strokes with no pause, 20 strokes 150 ms apart, and strokes,
// fills and a filter mixed with no pause. For each: the worst and the median wait, their ratio to
// a warm copy of the layer (96 MB into memory already touched), and the history's highest memory
// (flat pictures waiting plus tiles in memory) against its budget. A filter's wait is its call plus
// the longest single turn of the event loop until its result is in (the filter itself runs on
// workers). The history's memory counts the flat pictures waiting, the reference picture the
// worker tiles the next one against, and the tiles in memory.

#include "controller/editor_controller.h"
#include "controller/paint_ops.h"
#include "support/bench_images.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace lumetra;

namespace {

constexpr int kW = 6000, kH = 4000, kSteps = 20;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QRgb nextColor()
{
    static quint32 n = 0;
    ++n;
    return 0xFF000000 | ((n * 0x9E3779B1u) & 0xFFFFFF);
}

// A stroke of a few seconds' drawing over a third of the picture, each one somewhere else.
std::vector<QPointF> strokePoints(int k)
{
    std::vector<QPointF> points;
    const double y0 = 400 + (k % 7) * 480.0, x0 = 200 + (k % 3) * 1800.0;
    for (int i = 0; i < 300; ++i) {
        const double t = i / 299.0;
        points.emplace_back(x0 + t * 2000, y0 + 300 * std::sin(t * 4 * M_PI));
    }
    return points;
}

// The longest turn of the event loop until the future is finished.
double longestTurnUntil(const QFuture<void> &future)
{
    double worst = 0;
    while (!future.isFinished()) {
        const auto t = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worst = std::max(worst, msSince(t));
        QThread::usleep(200);
    }
    const auto t = Clock::now();
    QCoreApplication::processEvents();
    return std::max(worst, msSince(t));
}

struct Result {
    std::string name;
    std::vector<double> waits;
    qint64 peakMemory = 0;
    double catchUpMs = 0; // from the last commit until the history has tiled everything
};

qint64 historyMemory(EditorController &c)
{
    const History::Memory m = c.history().memory();
    return m.flatBytes + m.referenceBytes + m.tiles.memoryBytes;
}

// One sequence: op(k) commits the k-th change and gives the calling thread's wait in ms.
Result run(const std::string &name, int pauseMs, const std::function<double(EditorController &, int)> &op)
{
    EditorController c;
    c.newDocument(QSizeF(kW, kH), std::nullopt);
    auto layer = std::make_shared<ImageLayer>(c.takeId(), Image(bench::photoLike(kW, kH).qimage().copy()),
                                              QStringLiteral("photo"), Adjust{}, 1, kW / 2.0, kH / 2.0);
    c.doc.layers.push_back(layer);
    c.doc.selectedId = layer->id;
    c.options.brushSize = 40;
    c.options.hardness = 0.8;
    // Untimed: the first commit tiles the opened picture whole, as after opening a file.
    c.options.primary = nextColor();
    paintops::commitStroke(c, Tool::brush, strokePoints(99)).waitForFinished();
    c.history().settle();

    Result result{name, {}, 0};
    for (int k = 0; k < kSteps; ++k) {
        result.waits.push_back(op(c, k));
        result.peakMemory = std::max(result.peakMemory, historyMemory(c));
        if (pauseMs > 0) {
            const auto t = Clock::now();
            while (msSince(t) < pauseMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                result.peakMemory = std::max(result.peakMemory, historyMemory(c));
                QThread::usleep(2000);
            }
        }
    }
    const auto t = Clock::now();
    c.history().settle();
    result.catchUpMs = msSince(t);
    return result;
}

double strokeWait(EditorController &c, int k)
{
    c.options.primary = nextColor();
    const auto t = Clock::now();
    QFuture<void> done = paintops::commitStroke(c, Tool::brush, strokePoints(k));
    const double call = msSince(t);
    return std::max(call, longestTurnUntil(done));
}

double mixedWait(EditorController &c, int k)
{
    if (k % 5 == 2) {
        c.options.primary = nextColor();
        c.options.tolerance = 0.1;
        const auto t = Clock::now();
        QFuture<void> done = paintops::commitBucket(c, QPointF(kW / 2.0, kH / 2.0));
        const double call = msSince(t);
        return std::max(call, longestTurnUntil(done));
    }
    if (k % 5 == 4) {
        const auto t = Clock::now();
        QFuture<void> done = c.runFilter(QStringLiteral("flou"));
        const double call = msSince(t);
        return std::max(call, longestTurnUntil(done));
    }
    return strokeWait(c, k);
}

double warmCopyMs()
{
    const QImage src = bench::photoLike(kW, kH).qimage();
    std::vector<uchar> dst(size_t(src.sizeInBytes()), 0);
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        const auto t = Clock::now();
        std::memcpy(dst.data(), src.constBits(), dst.size());
        times.push_back(msSince(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const double floor = warmCopyMs();
    std::vector<Result> results;
    results.push_back(run("strokes, no pause", 0, strokeWait));
    results.push_back(run("strokes, 150 ms apart", 150, strokeWait));
    results.push_back(run("strokes+fills+filter", 0, mixedWait));
    const double budget = double(defaultHistoryBudget());

    std::printf("warm copy of the layer (96 MB): %.2f ms; history budget %.0f MB\n\n", floor, budget / 1e6);
    std::printf("%-24s %10s %10s %10s %11s %12s %12s\n", "sequence", "worst ms", "median ms", "worst/copy",
                "median/copy", "peak mem MB", "catch-up ms");
    for (Result &r : results) {
        std::vector<double> sorted = r.waits;
        std::sort(sorted.begin(), sorted.end());
        const double worst = sorted.back(), median = sorted[sorted.size() / 2];
        std::printf("%-24s %10.1f %10.1f %10.2f %11.2f %12.0f %12.0f\n", r.name.c_str(), worst, median,
                    worst / floor, median / floor, double(r.peakMemory) / 1e6, r.catchUpMs);
        std::printf("  waits:");
        for (double w : r.waits)
            std::printf(" %.0f", w);
        std::printf("\n");
    }
    return 0;
}
