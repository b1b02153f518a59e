// Saving a 4000 × 3000 document of 10 full-size layers as a project, next to exporting the same
// document as one flattened PNG (render + level-6 encode + write) in the same run; then the same
// save after one layer changed, with the encode cache, and the size a layer picture takes at our
// project encoding against the export's (zlib level 6).

#include "models/document.h"
#include "files/file_export.h"
#include "codecs/image_encoder.h"
#include "project/project_file.h"
#include "project/project_png.h"
#include "support/bench_images.h"
#include "support/time_collector.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lumetra;

namespace {

// Times whole-document saves, a flattened export and single-layer encodes over one shared test
// document. The document and the output folder are created on first use and then serve every
// benchmark in the run. Each benchmark reports its own counters, and the collected times are
// divided by one another once all runs have ended.
constexpr int kWidth = 4000, kHeight = 3000, kLayers = 10;

// A function-local static: the directory appears at the first call and is removed with the files
// in it at process exit.
const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

// Built once, at the first call, and handed out as const. Callers fetch it before their timing
// loop, so that generating ten big pictures is not counted.
const Document &document()
{
    static const Document doc = [] {
        Document d;
        d.docSize = QSizeF(kWidth, kHeight);
        d.background = 0xFFFFFFFF;
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_shared<ImageLayer>(i + 1, bench::photoLike(kWidth, kHeight, unsigned(i + 1)),
                                                      QStringLiteral("layer %1").arg(i + 1), Adjust(), 1, kWidth / 2.0,
                                                      kHeight / 2.0);
            // A tenth of what lies beneath shows through each layer, so covered layers still count
            // in the flattened picture.
            layer->opacity = 0.9;
            d.layers.push_back(layer);
        }
        return d;
    }();
    return doc;
}

void BM_ExportFlattenedPng(benchmark::State &state)
{
    const Document &doc = document();
    const QString path = folder().filePath(QStringLiteral("flat.png"));
    for (auto _ : state)
        exportDocumentTo(doc.background, doc.layers, doc.docSize, path);
    // Read from the file the last iteration left, in decimal megabytes: 25,000,000 bytes gives 25.
    state.counters["MB_out"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_SaveProject(benchmark::State &state)
{
    const Document &doc = document();
    const QString path = folder().filePath(QStringLiteral("project.ora"));
    for (auto _ : state)
        writeProjectFile(doc, path);
    state.counters["MB_out"] = double(QFileInfo(path).size()) / 1e6;
}

// A stroke on one layer: that layer gets a new image; the cache holds the other nine.
void BM_SaveProjectAfterOneLayerChanged(benchmark::State &state)
{
    // A copy, because the loop assigns to a layer's image while document() serves the other
    // benchmarks too.
    Document doc = document().copy();
    const QString path = folder().filePath(QStringLiteral("rewrite.ora"));
    ProjectEncodeCache cache;
    // This untimed save fills the cache; without it the first timed one would have all ten layers
    // to encode.
    writeProjectFile(doc, path, &cache);
    // Made ahead so their generation is not timed. Turns 0, 1, 2 pick pictures 0, 1, 0, so each
    // save meets another picture than the save before it.
    const Image strokes[] = {bench::photoLike(kWidth, kHeight, 101), bench::photoLike(kWidth, kHeight, 102)};
    int turn = 0;
    ProjectWriteStats stats;
    for (auto _ : state) {
        doc.layers[3]->asImage()->image = strokes[turn++ % 2];
        stats = writeProjectFile(doc, path, &cache);
    }
    // Counts of the last save only, as each iteration overwrites stats.
    state.counters["layersEncoded"] = stats.layersEncoded;
    state.counters["layersReused"] = stats.layersReused;
}

// Both encoders get the same layer, which makes their times and sizes comparable.
void encodeLayer(benchmark::State &state, QByteArray (*encode)(const Image &))
{
    const Image &image = document().layers[0]->asImage()->image;
    qsizetype size = 0;
    for (auto _ : state)
        size = encode(image).size();
    state.counters["MB_out"] = double(size) / 1e6;
}
void BM_LayerPng_Project(benchmark::State &state)
{
    encodeLayer(state, [](const Image &image) { return encodeProjectPng(image); });
}
// The export's encoder: zlib level 6 with libpng's filter chosen per row.
void BM_LayerPng_ExportLevel6(benchmark::State &state)
{
    encodeLayer(state, [](const Image &image) { return encodePng(image); });
}

// Prints a ratio only when both benchmarks ran, so a filtered run drops the lines it cannot fill.
// Below 1 the first is faster: 500 ms against 2000 ms prints 0.25.
class RatioReporter : public bench::TimeCollector {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ratio = [&](const char *ours, const char *peer) {
            if (m_times.count(ours) && m_times.count(peer))
                std::printf("%-40s / %-26s %6.2f\n", ours, peer, m_times[ours] / m_times[peer]);
        };
        std::printf("\n");
        ratio("BM_SaveProject", "BM_ExportFlattenedPng");
        ratio("BM_SaveProjectAfterOneLayerChanged", "BM_ExportFlattenedPng");
        ratio("BM_SaveProjectAfterOneLayerChanged", "BM_SaveProject");
        ratio("BM_LayerPng_Project", "BM_LayerPng_ExportLevel6");
    }
};

} // namespace

// Wall-clock time, here and below, includes disk waits and work on other threads, which the main
// thread's CPU time would miss.
BENCHMARK(BM_ExportFlattenedPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveProjectAfterOneLayerChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerPng_Project)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerPng_ExportLevel6)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
