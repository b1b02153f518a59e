// What an autosave costs the UI thread: a snapshot of the document (layer records, images shared)
// and its hand-over to the worker. It must not grow with the pictures: a 10-layer 4000 × 3000
// document against the same document over 100 × 100 pictures (the peer), and against copying the
// pixels of one of its layers, which a snapshot must never do.
// And what the worker does after a stroke on one layer of that document: with the encode cache
// only that layer is encoded again (counter "encoded"), against a write with no cache (the peer).

#include "controller/editor_controller.h"
#include "project/project_file.h"
#include "recovery/autosave.h"
#include "support/bench_images.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

using namespace lumetra;

namespace {

void fill(EditorController &c, int w, int h)
{
    const Image image = bench::photoLike(w, h);
    c.newDocument(QSizeF(w, h), std::nullopt);
    for (int i = 0; i < 10; ++i)
        c.doc.layers.push_back(std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("layer")));
    c.checkpoint(steps::layerMoved());
}

// The UI-thread part only: the worker's write does nothing and is waited for outside the timing.
void uiThreadPart(benchmark::State &state, int w, int h)
{
    EditorController c;
    fill(c, w, h);
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QTemporaryDir dir;
    Autosave autosave(c, dir.filePath(QStringLiteral("r.ora")), [](const Document &, const WorkOrigin &, const KeptHistory &, const QString &) {}, pool);
    for (auto _ : state) {
        autosave.writeNow();
        state.PauseTiming();
        pool.waitForDone();
        while (autosave.writing())
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_AutosaveUiThread_10x4000x3000(benchmark::State &state) { uiThreadPart(state, 4000, 3000); }
void BM_AutosaveUiThread_10x100x100(benchmark::State &state) { uiThreadPart(state, 100, 100); }

void BM_PixelCopyOfOneLayer_4000x3000(benchmark::State &state)
{
    const Image image = bench::photoLike(4000, 3000);
    for (auto _ : state) {
        QImage copy = image.qimage().copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

Document tenLayers()
{
    EditorController c;
    fill(c, 4000, 3000);
    // Ten different pictures, as ten photos would be.
    for (size_t i = 0; i < c.doc.layers.size(); ++i)
        std::static_pointer_cast<ImageLayer>(c.doc.layers[i])->image = bench::photoLike(4000, 3000, unsigned(i + 1));
    return c.doc.copy();
}

void BM_RecoveryWriteAfterStroke_10x4000x3000(benchmark::State &state)
{
    Document document = tenLayers();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.ora"));
    ProjectEncodeCache cache;
    writeProjectFile(document, path, &cache, MergedPicture::preview);
    auto stroked = std::static_pointer_cast<ImageLayer>(document.layers[3]);
    ProjectWriteStats stats;
    unsigned seed = 100;
    for (auto _ : state) {
        state.PauseTiming();
        stroked->image = bench::photoLike(4000, 3000, ++seed); // a new picture, as a stroke makes
        state.ResumeTiming();
        stats = writeProjectFile(document, path, &cache, MergedPicture::preview);
        cache.prune(document);
    }
    state.counters["encoded"] = stats.layersEncoded;
    state.counters["reused"] = stats.layersReused;
}

void BM_RecoveryWriteWithoutCache_10x4000x3000(benchmark::State &state)
{
    const Document document = tenLayers();
    QTemporaryDir dir;
    ProjectWriteStats stats;
    for (auto _ : state)
        stats = writeProjectFile(document, dir.filePath(QStringLiteral("r.ora")));
    state.counters["encoded"] = stats.layersEncoded;
    state.counters["reused"] = stats.layersReused;
}

} // namespace

BENCHMARK(BM_RecoveryWriteAfterStroke_10x4000x3000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecoveryWriteWithoutCache_10x4000x3000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutosaveUiThread_10x4000x3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutosaveUiThread_10x100x100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelCopyOfOneLayer_4000x3000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
