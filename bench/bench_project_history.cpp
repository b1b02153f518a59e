// A 4000 × 3000 photo project after 40 brush strokes and after 40 whole-layer filters: saving it
// with its history next to saving it without, in the same run, with the files' sizes; opening it
// with its history next to opening it without; and what the UI thread does for an autosave of such
// work (taking the document and the history's steps).
//
// Figures on a shared, noisy 16-core machine, medians of 3, the build before and after in turn in
// the same session: opening with history 510 / 242 ms (2.1 ×) and 418 / 239 ms (1.75 ×) before,
// 405 / 230 ms (1.76 ×), 340 / 222 ms (1.53 ×) and 349 / 233 ms (1.5 ×) after; saving after 40
// whole-layer filters 1996 / 1187 ms (1.7 ×) and 1589 / 1104 ms (1.44 ×) before, 1504 / 1315 ms
// (1.14 ×) and 1424 / 1030 ms (1.38 ×) after; saving after 40 strokes unchanged (1131 / 957 ms,
// the same file). What is left of the opening's cost is mostly storing the layer's own tiles
// that the newest picture shares (about 40 ms here, spread over every core).

#include "controller/editor_controller.h"
#include "project/project_file.h"
#include "support/bench_images.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lumetra;

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kSteps = 40;

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

void replaceImage(EditorController &c, Image image)
{
    auto layer = std::static_pointer_cast<ImageLayer>(c.doc.layers[0]->copy());
    layer->image = std::move(image);
    c.doc.layers[0] = layer;
}

// A stroke: a 120-pixel dab line across part of the picture.
Image stroke(const Image &image, int i)
{
    QImage pixels = image.qimage().copy();
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20 + i * 5, 80, 200, 180), 24, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(100 + i * 90, 300 + i * 40, 400 + i * 90, 500 + i * 40);
    painter.end();
    return Image(pixels);
}

// A filter: every pixel changed (a colour shift that stays valid premultiplied on opaque pixels).
Image filtered(const Image &image, int i)
{
    QImage pixels = image.qimage().copy();
    for (int y = 0; y < pixels.height(); ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < pixels.width() * 4; x += 4)
            row[x + (i % 3)] = uchar(row[x + (i % 3)] + 1 + i);
    }
    return Image(pixels);
}

EditorController &edited(bool filters)
{
    auto make = [](bool wholeLayer) {
        auto *c = new EditorController();
        c->newDocument(QSizeF(kWidth, kHeight), 0xFFFFFFFF);
        c->doc.layers.push_back(std::make_shared<ImageLayer>(c->takeId(), bench::photoLike(kWidth, kHeight),
                                                             QStringLiteral("Photo"), Adjust{}, 1, kWidth / 2.0,
                                                             kHeight / 2.0));
        for (int i = 0; i < kSteps; ++i) {
            c->checkpoint(wholeLayer ? steps::named("Filtre", "Filter") : steps::brushStroke());
            const Image &now = c->doc.layers[0]->asImage()->image;
            replaceImage(*c, wholeLayer ? filtered(now, i) : stroke(now, i));
            c->history().compact();
        }
        c->history().settle();
        return c;
    };
    static EditorController *strokes = make(false);
    static EditorController *wholeLayers = make(true);
    return filters ? *wholeLayers : *strokes;
}

QString pathFor(bool filters, bool history)
{
    return folder().filePath(QStringLiteral("%1-%2.ora").arg(filters ? "filters" : "strokes", history ? "history" : "plain"));
}

void BM_Save(benchmark::State &state)
{
    const bool filters = state.range(0), withHistory = state.range(1);
    EditorController &c = edited(filters);
    const QString path = pathFor(filters, withHistory);
    ProjectWriteStats stats;
    for (auto _ : state) {
        const ProjectHistory history{c.history().kept(), 100};
        stats = writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, withHistory ? &history : nullptr);
    }
    state.counters["MB_file"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["MB_layers"] = double(stats.layerBytes) / 1e6;
    state.counters["MB_history"] = double(stats.historyBytes) / 1e6;
    state.counters["steps"] = stats.undoStepsKept;
}

void BM_Open(benchmark::State &state)
{
    const bool withHistory = state.range(0);
    const QString path = pathFor(false, withHistory);
    if (!QFileInfo::exists(path)) {
        EditorController &c = edited(false);
        const ProjectHistory history{c.history().kept(), 100};
        writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, withHistory ? &history : nullptr);
    }
    for (auto _ : state) {
        EditorController c;
        ProjectHistoryRead history;
        history.store = c.history().tileStore();
        Document doc = readProjectFile(path, nullptr, nullptr, withHistory ? &history : nullptr);
        c.openDocument(std::move(doc), path, false, std::nullopt, std::move(history.steps), history.currentIds);
        benchmark::DoNotOptimize(c.history().undoStack().size());
    }
}

// What Autosave::write takes on the UI thread before the worker writes.
void BM_AutosaveUiThreadPart(benchmark::State &state)
{
    EditorController &c = edited(state.range(0));
    for (auto _ : state) {
        Document doc = c.doc.copy();
        KeptHistory kept = c.history().kept();
        benchmark::DoNotOptimize(kept.undo.size());
    }
}

} // namespace

BENCHMARK(BM_Save)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"filters", "history"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->ArgName("history")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutosaveUiThreadPart)->Arg(0)->Arg(1)->ArgName("filters")->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
