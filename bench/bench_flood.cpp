// Flood fill and magic wand on a 4000 × 3000 picture with one large noisy region (a grey field
// with ±8 noise per channel and 3 % of outlying specks, which leave hundreds of thousands of holes).
// Peer: libvips draw_flood on the same picture made exact (specks kept, noise removed), seeded at the
// same pixel, against our floodMask at tolerance 0 there: the same 10 million pixel region.
// What each side includes: vips reads the region and its rim and writes its ink over the region in
// place, with no allocation (one thread, as ours). Ours reads the region and its rim, works in
// bit rows (1.5 MB, zeroed) and writes the byte mask the callers take (12 MB, zeroed, then the
// region's ones), all from the pixel pool as the program takes them.
// Bucket fill, exact colour: ours copies the layer and paints the region; the peer copies the
// picture into fresh memory and floods it.
// Memory floor of floodMask: the mask (12 MB); of the wand, the mask plus its outline.

#include <vips/vips8>

#include "render/flood_fill.h"
#include "render/mask_trace.h"
#include "render/wand.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>

using namespace lumetra;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

lumetra::Image makePicture(bool noisy)
{
    QImage pixels(kWidth, kHeight, Image::kFormat);
    std::mt19937 rng(5);
    for (int y = 0; y < kHeight; ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            uchar *p = row + x * 4;
            const bool speck = rng() % 100 < 3;
            const bool border = x < 200 || y < 200; // a different area outside the region
            const int base = border ? 30 : speck ? 220 : 128;
            const int n = noisy && !speck && !border ? int(rng() % 17) - 8 : 0;
            p[0] = uchar(base + n);
            p[1] = uchar(base + n / 2);
            p[2] = uchar(base - n);
            p[3] = 255;
        }
    }
    return Image(pixels);
}

const lumetra::Image &noisy()
{
    static const lumetra::Image image = makePicture(true);
    return image;
}

const lumetra::Image &exact()
{
    static const lumetra::Image image = makePicture(false);
    return image;
}

void BM_FloodMask_Noisy(benchmark::State &state)
{
    const QByteArray bytes = pixelBytes(noisy());
    size_t inside = 0;
    for (auto _ : state) {
        const FillMask mask = floodMask(bytes, kWidth, kHeight, 2000, 1500, 0.12);
        inside = size_t(std::count(mask.begin(), mask.end(), 1));
    }
    state.counters["Mpx_inside"] = double(inside) / 1e6;
}

void BM_TraceMask_Noisy(benchmark::State &state)
{
    const FillMask mask = floodMask(pixelBytes(noisy()), kWidth, kHeight, 2000, 1500, 0.12);
    int elements = 0;
    for (auto _ : state)
        elements = traceMask(mask, kWidth, kHeight).elementCount();
    state.counters["path_points"] = elements;
}

void BM_MagicWand_Noisy(benchmark::State &state)
{
    const ImageLayer layer(1, noisy(), QStringLiteral("n"), Adjust(), 1, kWidth / 2.0, kHeight / 2.0);
    int elements = 0;
    for (auto _ : state)
        elements = magicWand(layer, QPointF(2000.5, 1500.5), 0.12).elementCount();
    state.counters["path_points"] = elements;
}

void BM_BucketFill_Noisy(benchmark::State &state)
{
    const ImageLayer layer(1, noisy(), QStringLiteral("n"), Adjust(), 1, kWidth / 2.0, kHeight / 2.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bucketFill(layer, QPointF(2000.5, 1500.5), 0xFF00FF00, std::nullopt, 0.12));
}

void BM_MaskToPath_Noisy(benchmark::State &state)
{
    const FillMask mask = floodMask(pixelBytes(noisy()), kWidth, kHeight, 2000, 1500, 0.12);
    int elements = 0;
    for (auto _ : state)
        elements = maskToPath(mask, kWidth, kHeight).elementCount();
    state.counters["path_points"] = elements;
}

void BM_FloodMask_Exact_Ours(benchmark::State &state)
{
    const QByteArray bytes = pixelBytes(exact());
    for (auto _ : state)
        benchmark::DoNotOptimize(floodMask(bytes, kWidth, kHeight, 2000, 1500, 0));
}

void BM_FloodMask_Exact_Vips(benchmark::State &state)
{
    const QByteArray bytes = exact().rgbaBytes();
    vips::VImage image = vips::VImage::new_from_memory(const_cast<char *>(bytes.constData()), size_t(bytes.size()),
                                                       kWidth, kHeight, 4, VIPS_FORMAT_UCHAR)
                             .copy_memory();
    // Alternate two inks found nowhere else: each pass floods the same region again.
    const std::vector<double> inks[2] = {{1, 2, 3, 255}, {4, 5, 6, 255}};
    int pass = 0;
    for (auto _ : state)
        image.draw_flood(inks[pass++ % 2], 2000, 1500);
}

void BM_BucketFill_Exact_Ours(benchmark::State &state)
{
    const ImageLayer layer(1, exact(), QStringLiteral("e"), Adjust(), 1, kWidth / 2.0, kHeight / 2.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bucketFill(layer, QPointF(2000.5, 1500.5), 0xFF010203, std::nullopt, 0));
}

void BM_BucketFill_Exact_Vips(benchmark::State &state)
{
    const QByteArray bytes = exact().rgbaBytes();
    const vips::VImage image = vips::VImage::new_from_memory(const_cast<char *>(bytes.constData()),
                                                             size_t(bytes.size()), kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
    const std::vector<double> ink = {1, 2, 3, 255};
    for (auto _ : state) {
        vips::VImage copy = image.copy().copy_memory(); // a memory image's copy_memory is itself
        copy.draw_flood(ink, 2000, 1500);
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

BENCHMARK(BM_FloodMask_Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceMask_Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWand_Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketFill_Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskToPath_Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodMask_Exact_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodMask_Exact_Vips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketFill_Exact_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketFill_Exact_Vips)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_concurrency_set(1);
    vips_cache_set_max(0); // every copy made afresh
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
