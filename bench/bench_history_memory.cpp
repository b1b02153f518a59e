// The history's memory on a 6000 × 4000 photographic picture, against the whole-copy history it
// replaced (the same controller with tiling off: every step keeps a whole copy of its picture).
// Each sequence runs in a child process of its own, so that its peak resident memory (VmHWM) is
// its own: 40 brush strokes, then one undo and one redo; 40 full-picture filters alternating blur
// and gamma, with the default budget and with a budget of 128 MiB that sends the rest to disk. The
// checkpoint is timed here on a big and a small picture. Figures are printed as counters, each
// next to the whole-copy one and as a ratio to it.

#include "controller/editor_controller.h"
#include "controller/paint_ops.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

using namespace lumetra;

namespace {

constexpr int kW = 6000, kH = 4000;
constexpr double kMB = 1024.0 * 1024.0;

// Smooth gradients with noise (photoLike) and the hard edges of objects over them.
Image photo()
{
    QImage pixels = bench::photoLike(kW, kH, 3).qimage().copy();
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(11);
    for (int i = 0; i < 40; ++i) {
        QColor color = QColor::fromRgb(rng() | 0xFF000000u);
        color.setAlpha(120 + int(rng() % 136));
        painter.setBrush(color);
        painter.setPen(QPen(color.darker(150), 1 + rng() % 6));
        const QRectF r(rng() % kW, rng() % kH, 100 + rng() % 1200, 100 + rng() % 900);
        if (i % 2)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
    }
    painter.end();
    return Image(pixels);
}

// Peak and current resident memory of this process, in MiB (from /proc/self/status).
double statusMB(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
double peakMB() { return statusMB("VmHWM:"); }
double residentMB() { return statusMB("VmRSS:"); }

// Starts a new peak at the current resident memory; false when the kernel does not allow it.
bool resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1 && file.flush();
}

void wait(QFuture<void> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    future.waitForFinished();
}

// Memory the history keeps: with tiles its own accounting; with whole copies the pictures of its
// steps that the document no longer shows.
struct Held {
    double ramMB = 0, diskMB = 0;
};

Held historyMemory(EditorController &c, bool tiles)
{
    if (tiles) {
        const History::Memory m = c.history().memory();
        return {(m.flatBytes + m.tiles.memoryBytes) / kMB, m.tiles.diskBytes / kMB};
    }
    QSet<qint64> current, seen;
    for (const LayerPtr &layer : c.doc.layers)
        if (layer->asImage())
            current.insert(layer->asImage()->image.qimage().cacheKey());
    Held held;
    for (const History::Stack &stack : {c.history().undoStack(), c.history().redoStack()})
        for (size_t i = 0; i < stack.size(); ++i)
            for (const LayerPtr &layer : stack[i].layers)
                if (const ImageLayer *image = layer->asImage()) {
                    const qint64 key = image->image.qimage().cacheKey();
                    if (!current.contains(key) && !seen.contains(key)) {
                        seen.insert(key);
                        held.ramMB += image->image.qimage().sizeInBytes() / kMB;
                    }
                }
    return held;
}

// A brush stroke of 600 points, 3 pixels apart, wandering from a random start.
std::vector<QPointF> strokePoints(unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> turn(0, 0.15);
    QPointF p(50 + rng() % (kW - 100), 50 + rng() % (kH - 100));
    double angle = double(rng() % 628) / 100;
    std::vector<QPointF> points;
    for (int i = 0; i < 600; ++i) {
        points.push_back(p);
        angle += turn(rng);
        QPointF next = p + 3 * QPointF(std::cos(angle), std::sin(angle));
        if (next.x() < 20 || next.x() > kW - 20 || next.y() < 20 || next.y() > kH - 20) {
            angle += M_PI;
            next = p;
        }
        p = next;
    }
    return points;
}

using Figures = std::map<std::string, double>;

void print(const Figures &figures)
{
    std::printf("RESULT");
    for (const auto &[key, value] : figures)
        std::printf(" %s=%.4f", key.c_str(), value);
    std::printf("\n");
}

// One sequence in this (child) process.
int runChild(const std::string &sequence, bool tiles, qint64 budgetMB)
{
    EditorController c;
    c.history().setTiling(tiles);
    if (budgetMB > 0)
        c.history().setBudget(budgetMB << 20);
    c.openImage(photo(), QStringLiteral("photo"), QString());
    const double layerMB = c.selected()->asImage()->image.qimage().sizeInBytes() / kMB;
    const double startMB = residentMB();
    Figures out{{"layer_MB", layerMB}, {"start_MB", startMB}};
    QElapsedTimer timer;
    timer.start();
    if (sequence == "strokes") {
        c.options.brushSize = 40;
        for (unsigned i = 0; i < 40; ++i)
            wait(paintops::commitStroke(c, Tool::brush, strokePoints(i + 1)));
    } else {
        for (int i = 0; i < 40; ++i)
            wait(i % 2 ? c.runFilter(QStringLiteral("gamma"), 0.85) : c.runFilter(QStringLiteral("flou")));
    }
    c.history().settle();
    out["seconds"] = timer.elapsed() / 1000.0;
    out["peak_MB"] = peakMB();
    const Held held = historyMemory(c, tiles);
    out["history_MB"] = held.ramMB;
    out["disk_MB"] = held.diskMB;
    out["end_MB"] = residentMB();

    if (sequence == "strokes") {
        // One undo and one redo, each from a settled history, with a peak of its own.
        for (const char *what : {"undo", "redo"}) {
            const bool fresh = resetPeak();
            const double before = residentMB();
            timer.restart();
            if (std::string(what) == "undo")
                c.undo();
            else
                c.redo();
            out[std::string(what) + "_seconds"] = timer.nsecsElapsed() / 1e9;
            out[std::string(what) + "_peak_MB"] = fresh ? peakMB() - before : -1;
            c.history().settle();
        }
    }
    print(out);
    return 0;
}

Figures runInChild(const std::string &sequence, bool tiles, qint64 budgetMB = 0)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString childArgument = QStringLiteral("--child=%1:%2:%3")
                             .arg(QString::fromStdString(sequence), tiles ? QStringLiteral("tiles") : QStringLiteral("copies"))
                             .arg(budgetMB);
    child.start(QCoreApplication::applicationFilePath(), {childArgument});
    child.waitForFinished(-1);
    Figures figures;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("RESULT "))
            for (const QByteArray &pair : line.mid(7).split(' ')) {
                const qsizetype eq = pair.indexOf('=');
                figures[pair.left(eq).toStdString()] = pair.mid(eq + 1).toDouble();
            }
    if (figures.empty())
        std::fprintf(stderr, "child %s failed\n", qPrintable(childArgument));
    return figures;
}

void report(benchmark::State &state, const std::string &prefix, const Figures &figures)
{
    for (const auto &[key, value] : figures)
        state.counters[prefix + key] = value;
}

void ratio(benchmark::State &state, const std::string &name, double ours, double peer)
{
    state.counters[name] = peer > 0 ? ours / peer : -1;
}

void BM_Strokes40(benchmark::State &state)
{
    for (auto _ : state) {
        const Figures copies = runInChild("strokes", false), tiles = runInChild("strokes", true);
        report(state, "copies_", copies);
        report(state, "tiles_", tiles);
        ratio(state, "ratio_history_to_40_copies", tiles.at("history_MB"), 40 * tiles.at("layer_MB"));
        ratio(state, "ratio_history", tiles.at("history_MB"), copies.at("history_MB"));
        ratio(state, "ratio_peak", tiles.at("peak_MB"), copies.at("peak_MB"));
        ratio(state, "ratio_time", tiles.at("seconds"), copies.at("seconds"));
        ratio(state, "ratio_undo_peak_to_layer", tiles.at("undo_peak_MB"), tiles.at("layer_MB"));
        ratio(state, "ratio_redo_peak_to_layer", tiles.at("redo_peak_MB"), tiles.at("layer_MB"));
        state.SetIterationTime(tiles.at("seconds"));
    }
}

void BM_Filters40(benchmark::State &state)
{
    for (auto _ : state) {
        const Figures copies = runInChild("filters", false), tiles = runInChild("filters", true),
                      spilled = runInChild("filters", true, 128);
        report(state, "copies_", copies);
        report(state, "tiles_", tiles);
        report(state, "budget128M_", spilled);
        ratio(state, "ratio_history", tiles.at("history_MB"), copies.at("history_MB"));
        ratio(state, "ratio_peak", tiles.at("peak_MB"), copies.at("peak_MB"));
        ratio(state, "ratio_time", tiles.at("seconds"), copies.at("seconds"));
        ratio(state, "budget128M_ratio_history", spilled.at("history_MB"), copies.at("history_MB"));
        ratio(state, "budget128M_ratio_peak", spilled.at("peak_MB"), copies.at("peak_MB"));
        ratio(state, "budget128M_ratio_time", spilled.at("seconds"), copies.at("seconds"));
        state.SetIterationTime(tiles.at("seconds"));
    }
}

// Microseconds per checkpoint (and a move of the layer) on a one-layer document of that size.
double checkpointMicros(int w, int h, bool tiles)
{
    EditorController c;
    c.history().setTiling(tiles);
    c.openImage(bench::photoLike(w, h), QStringLiteral("p"), QString());
    constexpr int kRounds = 4000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        c.checkpoint(steps::layerMoved());
        c.selected()->x += 1;
    }
    return timer.nsecsElapsed() / 1e3 / kRounds;
}

// The median of five runs: the machine's other work makes single runs of a few milliseconds noisy.
double medianMicros(int w, int h, bool tiles)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(checkpointMicros(w, h, tiles));
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

void BM_Checkpoint(benchmark::State &state)
{
    for (auto _ : state) {
        const double big = medianMicros(kW, kH, true), small = medianMicros(100, 100, true);
        const double copiesBig = medianMicros(kW, kH, false), copiesSmall = medianMicros(100, 100, false);
        state.counters["tiles_big_us"] = big;
        state.counters["tiles_small_us"] = small;
        state.counters["copies_big_us"] = copiesBig;
        state.counters["copies_small_us"] = copiesSmall;
        ratio(state, "ratio_big_to_small", big, small);
        ratio(state, "copies_ratio_big_to_small", copiesBig, copiesSmall);
        ratio(state, "ratio_to_copies", big, copiesBig);
        state.SetIterationTime(big / 1e6);
    }
}

} // namespace

BENCHMARK(BM_Checkpoint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Strokes40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filters40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--child=", 0) == 0) {
            const QStringList parts = QString::fromStdString(arg.substr(8)).split(QLatin1Char(':'));
            return runChild(parts.value(0).toStdString(), parts.value(1) == QLatin1String("tiles"),
                            parts.value(2).toLongLong());
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
