// A magic-wand click with Shift or Alt on a 4000 × 3000 picture whose region is noisy (speckled
// with hundreds of thousands of holes), against the plain click on the same point: combining with
// the selection on the pixel grid should cost about one more trace, not the outline booleans.

#include "render/mask_combine.h"
#include "render/wand.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainterPath>
#include <cstdio>
#include <random>

using namespace lumetra;

namespace {

constexpr int kW = 4000, kH = 3000;

// Grey with 3 % bright specks, inside a dark frame.
const ImageLayer &speckled()
{
    static const ImageLayer layer = [] {
        QImage pixels(kW, kH, Image::kFormat);
        std::minstd_rand random(11);
        for (int y = 0; y < kH; ++y) {
            uchar *row = pixels.scanLine(y);
            for (int x = 0; x < kW; ++x) {
                const bool frame = x < 100 || y < 100 || x >= kW - 100 || y >= kH - 100;
                const uchar v = frame ? 20 : random() % 100 < 3 ? 230 : uchar(120 + random() % 9);
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
                row[4 * x + 3] = 255;
            }
        }
        return ImageLayer(1, Image(pixels), QStringLiteral("speckled"), Adjust{}, 1, kW / 2.0, kH / 2.0);
    }();
    return layer;
}

QPainterPath selection()
{
    QPainterPath rect;
    rect.addRect(QRectF(50, 50, 1500, 1200));
    return rect;
}

void wand(benchmark::State &state, bool add, bool subtract)
{
    const ImageLayer &layer = speckled();
    const std::optional<QPainterPath> current = selection();
    for (auto _ : state) {
        QPainterPath result = wandSelection(layer, QPointF(2000, 1500), 0.05, current, add, subtract);
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    speckled();
    auto add = [](const char *name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    };
    add("Wand/plainClick", [](benchmark::State &s) { wand(s, false, false); });
    add("Wand/shiftClickAdds", [](benchmark::State &s) { wand(s, true, false); });
    add("Wand/altClickSubtracts", [](benchmark::State &s) { wand(s, false, true); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
