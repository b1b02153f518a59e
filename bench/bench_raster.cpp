// The pipette renders only the pixel it is asked for: picking a colour on a 10-layer document
// must cost the same on 4000 × 3000 pictures as on 400 × 300 ones. The small document is the
// peer here; the two figures and their ratio are printed side by side.

#include "models/blend_modes.h"
#include "render/raster.h"
#include "support/bench_images.h"
#include "support/time_collector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace lumetra;

namespace {

// Ten layers over the whole document: blend modes, opacity, a blurred one with a colour
// adjustment, a rotated and scaled one, one with a drop shadow.
LayerList document(int w, int h)
{
    const Image photo = bench::photoLike(w, h), glass = bench::translucent(w, h);
    LayerList layers;
    const auto &modes = blendModes();
    for (int i = 0; i < 10; ++i) {
        auto layer = std::make_shared<ImageLayer>(i + 1, i % 2 ? glass : photo, QStringLiteral("layer"));
        layer->x = w / 2.0;
        layer->y = h / 2.0;
        layer->blend = modes[size_t(i) % modes.size()];
        layer->opacity = 0.6 + 0.04 * i;
        layers.push_back(layer);
    }
    auto *blurred = layers[3]->asImage();
    blurred->adjust.blur = 10;
    blurred->adjust.brightness = 0.1;
    layers[5]->rotation = 0.3;
    layers[5]->scale = 1.2;
    layers[7]->shadowColor = 0x80000000;
    return layers;
}

void pick(benchmark::State &state, int w, int h)
{
    const LayerList layers = document(w, h);
    const QSizeF size(w, h);
    const QPointF at(w * 0.37 + 0.4, h * 0.61 + 0.7);
    for (auto _ : state)
        benchmark::DoNotOptimize(pickColor(size, std::nullopt, layers, at));
}

void BM_PickColor_10x4000x3000(benchmark::State &state) { pick(state, 4000, 3000); }
void BM_PickColor_10x400x300(benchmark::State &state) { pick(state, 400, 300); }

class RatioReporter : public bench::TimeCollector {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double big = m_times["BM_PickColor_10x4000x3000"], small = m_times["BM_PickColor_10x400x300"];
        if (big > 0 && small > 0)
            std::printf("\npickColor, 10 layers: 4000x3000 %.1f us, 400x300 %.1f us, ratio %.2f\n", big, small,
                        big / small);
    }
};

} // namespace

BENCHMARK(BM_PickColor_10x4000x3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PickColor_10x400x300)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
