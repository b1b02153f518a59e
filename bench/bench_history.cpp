// checkpoint, undo and redo copy layer records, never pixels: the same 20-layer document over big
// and small pictures must cost the same. The peer here is the small document itself.

#include "controller/editor_controller.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>

using namespace lumetra;

namespace {

void fill(EditorController &c, int side)
{
    const int w = side == 0 ? 4000 : side, h = side == 0 ? 3000 : side;
    const Image image = bench::photoLike(w, h);
    c.newDocument(QSizeF(w, h), std::nullopt);
    for (int i = 0; i < 20; ++i)
        c.doc.layers.push_back(std::make_shared<ImageLayer>(c.takeId(), image, QStringLiteral("layer")));
}

// One recorded change, undone and redone.
void checkpointUndoRedo(benchmark::State &state, int side)
{
    EditorController c;
    fill(c, side);
    for (auto _ : state) {
        c.checkpoint(steps::layerMoved());
        c.doc.layers.front()->x += 1;
        c.undo();
        c.redo();
    }
}

void BM_History_20x4000x3000(benchmark::State &state) { checkpointUndoRedo(state, 0); }
void BM_History_20x100x100(benchmark::State &state) { checkpointUndoRedo(state, 100); }

} // namespace

BENCHMARK(BM_History_20x4000x3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_History_20x100x100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
