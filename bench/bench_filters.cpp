// Every pixel filter on a 4000 × 3000 picture, next to libvips and GraphicsMagick doing the same
// operation on the same pixels in the same run, and next to a plain 48 MB copy.
//
// Each side receives its input ready in memory and produces a new picture in memory; making that
// new buffer is timed for everyone (our worker's output or copy, libvips' output, GraphicsMagick's
// clone).
// On this kind of virtual machine the first touch of each fresh page is expensive: "copy/fresh"
// shows what a plain copy into a new 48 MB buffer costs, page faults included.

// The peers' headers come first: glib names a member "signals", which Qt defines as a keyword.
#include <magick/api.h>
#include <vips/vips8>

#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace filters = lumetra::filters;

namespace {

// At four bytes per pixel this makes 4000 × 3000 × 4 = 48,000,000 bytes, the size of both copy
// benchmarks.
constexpr int kWidth = 4000, kHeight = 3000;
// Both sides divide exactly by 50, giving 80 × 60 blocks, so shrinking and enlarging again lands
// on the full size.
constexpr int kBlock = 50; // mosaique: max(4, round(3000 / 60))

// Built on the first call and kept until exit, so every side works on the same pixels.
const lumetra::Image &sourceImage()
{
    static const lumetra::Image image = lumetra::bench::photoLike(kWidth, kHeight);
    return image;
}

const QByteArray &source()
{
    // Must stay alive and unchanged for the whole run: vipsInput hands out a pointer into these
    // bytes, not a copy.
    static const QByteArray bytes = sourceImage().rgbaBytes();
    return bytes;
}

// ---- ours

void ours(benchmark::State &state, const QString &key, double value)
{
    // The result is destroyed inside the loop, so releasing it is timed along with making it.
    for (auto _ : state) {
        // As in the editor: the filter reads the layer's pixels in place or works on its own copy.
        QByteArray out = lumetra::filterImage(sourceImage(), key, value);
        benchmark::DoNotOptimize(out.data());
    }
}

void plainCopy(benchmark::State &state)
{
    QByteArray to(source().size(), Qt::Uninitialized);
    // Touches every page before timing starts. Without this the first pass would also pay the page
    // faults that freshCopy is there to show.
    std::memset(to.data(), 0, to.size());
    for (auto _ : state) {
        std::memcpy(to.data(), source().constData(), source().size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler assume the copied bytes are read, so it can't drop a memcpy that the
        // next pass overwrites.
        benchmark::ClobberMemory();
    }
}

void freshCopy(benchmark::State &state)
{
    for (auto _ : state) {
        // Allocated inside the loop on purpose: allocation, first touch and release all belong to
        // this measurement.
        QByteArray to(source().size(), Qt::Uninitialized);
        std::memcpy(to.data(), source().constData(), source().size());
        benchmark::DoNotOptimize(to.data());
    }
}

// ---- libvips

vips::VImage vipsInput()
{
    // Wraps the bytes without copying them, so calling this in the timed loop adds next to
    // nothing.
    return vips::VImage::new_from_memory(const_cast<char *>(source().constData()), source().size(), kWidth, kHeight,
                                         4, VIPS_FORMAT_UCHAR);
}

void runVips(benchmark::State &state, const std::function<vips::VImage(vips::VImage)> &op)
{
    for (auto _ : state) {
        size_t size = 0;
        // vips is lazy: op only describes the pipeline, and write_to_memory computes the pixels
        // into a new buffer. That buffer belongs to the caller, hence g_free.
        void *out = op(vipsInput()).write_to_memory(&size);
        benchmark::DoNotOptimize(out);
        g_free(out);
    }
}

vips::VImage mask3(std::initializer_list<double> values, double scale = 1, double offset = 0)
{
    std::vector<double> v(values);
    // The matrix takes its own copy of the array, so v may go out of scope. The last argument must
    // equal width × height, here 9.
    vips::VImage mask = vips::VImage::new_matrix(3, 3, v.data(), 9);
    // conv divides the weighted sum by scale, then adds offset. For relief (3 and -3, scale 2,
    // offset 127) a flat area gives 127, and a first corner brighter by 20 gives 60 / 2 + 127 =
    // 157.
    mask.set("scale", scale);
    mask.set("offset", offset);
    return mask;
}

vips::VImage conv3(vips::VImage in, std::initializer_list<double> values, double scale = 1, double offset = 0)
{
    // The weights divided by scale should add up to 1 to keep flat areas unchanged: 5 - 4 for
    // nettete, 9 - 8 for nettete+, 12 / 12 for adoucir.
    return in.conv(mask3(values, scale, offset), vips::VImage::option()->set("precision", VIPS_PRECISION_INTEGER))
        .cast(VIPS_FORMAT_UCHAR);
}

// Red, green and blue recombined by a 3 × 3 matrix, alpha joined back: the same RGBA output as ours.
vips::VImage recomb(vips::VImage in, std::vector<double> matrix)
{
    // Alpha stays out of the matrix. recomb yields floating-point bands, so they are cast back to
    // bytes before the untouched fourth band is joined on.
    return in.extract_band(0, vips::VImage::option()->set("n", 3))
        .recomb(vips::VImage::new_matrix(3, 3, matrix.data(), static_cast<int>(matrix.size())))
        .cast(VIPS_FORMAT_UCHAR)
        .bandjoin(in.extract_band(3));
}

// Values are scaled to 0..1 first, so 0 and 255 stay put. An exponent of 1.3 takes 128 to about
// 104, and 0.75 takes it to about 152.
vips::VImage vipsGamma(vips::VImage in, double exponent)
{
    // vips raises to 1 / exponent.
    return in.gamma(vips::VImage::option()->set("exponent", 1 / exponent));
}

// Looked up by filter key in main; a filter without an entry simply gets no vips benchmark.
const std::map<std::string, std::function<vips::VImage(vips::VImage)>> &vipsOps()
{
    static const std::map<std::string, std::function<vips::VImage(vips::VImage)>> ops = {
        {"flou", [](vips::VImage in) { return in.gaussblur(2); }},
        {"flou+", [](vips::VImage in) { return in.gaussblur(20.0 / 3); }},
        {"nettete", [](vips::VImage in) { return conv3(in, {0, -1, 0, -1, 5, -1, 0, -1, 0}); }},
        {"nettete+", [](vips::VImage in) { return conv3(in, {-1, -1, -1, -1, 9, -1, -1, -1, -1}); }},
        {"relief", [](vips::VImage in) { return conv3(in, {3, 0, 0, 0, 0, 0, 0, 0, -3}, 2, 127); }},
        {"adoucir", [](vips::VImage in) { return conv3(in, {1, 1, 1, 1, 4, 1, 1, 1, 1}, 12); }},
        {"contours", [](vips::VImage in) { return in.sobel(); }},
        {"gris", [](vips::VImage in) {
             // Three equal rows give three equal channels, and each row adds up to 1, so white
             // stays white. (200, 100, 50) becomes 59.8 + 58.7 + 5.7 = 124.2, stored as 124.
             return recomb(in, {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114});
         }},
        {"sepia", [](vips::VImage in) {
             // Grey first, then a shift per channel: 124 becomes (162, 142, 93), with alpha
             // shifted by 0. The outer cast clips sums outside the byte range, such as 240 + 38 to
             // 255 or 10 - 31 to 0.
             return (recomb(in, {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114}) +
                     std::vector<double>{38, 18, -31, 0})
                 .cast(VIPS_FORMAT_UCHAR);
         }},
        {"negatif", [](vips::VImage in) { return in.invert(); }},
        {"gamma", [](vips::VImage in) { return vipsGamma(in, 2.2); }},
        {"sombres", [](vips::VImage in) { return vipsGamma(in, 1.3); }},
        {"clairs", [](vips::VImage in) { return vipsGamma(in, 0.75); }},
        {"posterisation", [](vips::VImage in) {
             // Five levels, 255 / 4 = 63.75 apart: 0, 64, 128, 191 and 255. For example 100 /
             // 63.75 = 1.57 rounds to 2, and 2 × 63.75 = 127.5 rounds to 128.
             std::vector<double> lut(256);
             for (int v = 0; v < 256; ++v)
                 lut[v] = std::round(std::round(v / 63.75) * 63.75);
             // The table is cast to bytes because maplut's output takes the table's format.
             return in.maplut(vips::VImage::new_matrix(256, 1, lut.data(), 256).cast(VIPS_FORMAT_UCHAR));
         }},
        {"mosaique", [](vips::VImage in) {
             // subsample keeps one pixel per block instead of averaging, and zoom repeats it over
             // the block.
             return in.subsample(kBlock, kBlock).zoom(kBlock, kBlock).crop(0, 0, kWidth, kHeight);
         }},
        {"bruit", [](vips::VImage in) {
             // The noise has a single band, which vips adds to every band of the pixel. The sum is
             // floating point, so the cast clips it back to bytes.
             return (in + vips::VImage::gaussnoise(kWidth, kHeight, vips::VImage::option()->set("sigma", 18.0)->set("mean", 0.0)))
                 .cast(VIPS_FORMAT_UCHAR);
         }},
    };
    return ops;
}

// ---- GraphicsMagick

Image *gmInput()
{
    // GraphicsMagick needs this structure initialised before use and destroyed afterwards. The
    // returned image holds its own pixels and the caller must destroy it.
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image *image = ConstituteImage(kWidth, kHeight, "RGBA", CharPixel, source().constData(), &exception);
    DestroyExceptionInfo(&exception);
    return image;
}

// An operation that returns a new image from a constant one.
using GmMake = std::function<Image *(const Image *, ExceptionInfo *)>;
// An operation that changes an image in place.
using GmChange = std::function<void(Image *)>;

void runGmMake(benchmark::State &state, const GmMake &op)
{
    // Built once outside the timed loop, so importing the pixels isn't counted. Sharing it between
    // passes works because op takes it as const.
    Image *in = gmInput();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    for (auto _ : state) {
        Image *out = op(in, &exception);
        benchmark::DoNotOptimize(out);
        // GraphicsMagick returns null when an operation fails, and DestroyImage must not get that.
        if (out)
            DestroyImage(out);
    }
    DestroyExceptionInfo(&exception);
    DestroyImage(in);
}

void runGmChange(benchmark::State &state, const GmChange &op)
{
    ::Image *in = gmInput();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    // Each pass starts from a new clone because op overwrites its image; otherwise negatif would
    // undo itself on every second pass.
    for (auto _ : state) {
        ::Image *image = CloneImage(in, 0, 0, 1, &exception); // the output buffer, as for the others
        op(image);
        benchmark::DoNotOptimize(image);
        DestroyImage(image);
    }
    DestroyExceptionInfo(&exception);
    DestroyImage(in);
}

GmMake gmConvolve(std::vector<double> kernel)
{
    // The kernel is captured by value, since the returned function outlives the parameter. The
    // order is fixed at 3, so it must hold nine weights.
    return [kernel](const Image *in, ExceptionInfo *e) { return ConvolveImage(in, 3, kernel.data(), e); };
}

const std::map<std::string, GmMake> &gmMakeOps()
{
    // The blurs take radius, then sigma; the sigmas 2 and 20 / 3 match those given to vips.
    static const std::map<std::string, GmMake> ops = {
        {"flou", [](const Image *in, ExceptionInfo *e) { return GaussianBlurImage(in, 3, 2, e); }},
        {"flou+", [](const Image *in, ExceptionInfo *e) { return GaussianBlurImage(in, 10, 20.0 / 3, e); }},
        {"nettete", gmConvolve({0, -1, 0, -1, 5, -1, 0, -1, 0})},
        {"nettete+", gmConvolve({-1, -1, -1, -1, 9, -1, -1, -1, -1})},
        {"adoucir", gmConvolve({1 / 12.0, 1 / 12.0, 1 / 12.0, 1 / 12.0, 4 / 12.0, 1 / 12.0, 1 / 12.0, 1 / 12.0, 1 / 12.0})},
        {"bruit", [](const Image *in, ExceptionInfo *e) { return AddNoiseImage(in, GaussianNoise, e); }},
        {"mosaique", [](const Image *in, ExceptionInfo *e) {
             Image *small = SampleImage(in, kWidth / kBlock, kHeight / kBlock, e);
             Image *big = SampleImage(small, kWidth, kHeight, e);
             // Released only now, because big is sampled from it.
             DestroyImage(small);
             return big;
         }},
    };
    return ops;
}

const std::map<std::string, GmChange> &gmChangeOps()
{
    // No key may also appear in gmMakeOps: both register as "gm/" plus the key, and Collector
    // would merge their times. GammaImage raises to the reciprocal of its argument, so sombres
    // passes 1 / 1.3 = 0.769 and clairs 1 / 0.75 = 1.333.
    static const std::map<std::string, GmChange> ops = {
        {"negatif", [](Image *image) { NegateImage(image, 0); }},
        {"gamma", [](Image *image) { GammaImage(image, "2.2"); }},
        {"sombres", [](Image *image) { GammaImage(image, "0.769"); }},
        {"clairs", [](Image *image) { GammaImage(image, "1.333"); }},
        {"solarisation", [](Image *image) { SolarizeImage(image, 50); }},
        {"niveaux_auto", [](Image *image) { NormalizeImage(image); }},
        {"contraste_auto", [](Image *image) { NormalizeImage(image); }},
        {"gris", [](Image *image) { SetImageType(image, GrayscaleType); }},
        {"sepia", [](Image *image) {
             const double m[9] = {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114};
             ColorMatrixImage(image, 3, m);
         }},
    };
    return ops;
}

// ---- the table at the end: our time, the faster peer's, the ratio

class Collector : public benchmark::ConsoleReporter {
public:
    // Best time per benchmark, keyed by the bare registered name such as "ours/gris", without the
    // suffixes the library adds for repetitions or minimum time. The values are milliseconds only
    // because main sets that unit.
    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Aggregates such as the mean and standard deviation arrive as runs too. They must be
        // skipped, or a small deviation would pass for the best time.
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration) {
                // The machine is shared: the best of the repetitions is the least disturbed one.
                const double t = run.GetAdjustedRealTime();
                // emplace leaves an existing entry alone and reports fresh as false, so later
                // repetitions only lower it: 12.4, 11.9, 13.0 ends as 11.9.
                auto [it, fresh] = ms.emplace(run.run_name.function_name, t);
                if (!fresh)
                    it->second = std::min(it->second, t);
            }
        // Keeps the usual console lines, which this override would otherwise replace.
        ConsoleReporter::ReportRuns(runs);
    }
};

// Decides whether printTable fills the two copy ratios. The list is kept by hand: a key not in it
// leaves both columns blank.
bool isPointFilter(const std::string &key)
{
    static const char *const keys[] = {"bruit", "solarisation", "gris", "sepia", "negatif", "gamma",
                                       "posterisation", "niveaux_auto", "contraste_auto", "sombres", "clairs"};
    for (const char *k : keys)
        if (key == k)
            return true;
    return false;
}

void printTable(const std::map<std::string, double> &ms)
{
    // A benchmark that didn't run, for instance one filtered out on the command line, gives NAN,
    // which carries through the divisions instead of posing as a time of zero.
    auto find = [&](const std::string &name) {
        const auto it = ms.find(name);
        return it == ms.end() ? NAN : it->second;
    };
    // These names must match the ones registered in main.
    const double copy = find("copy/memcpy_48MB");
    const double fresh = find("copy/fresh_48MB");
    std::printf("\n%-15s %9s %9s %9s %8s %10s %10s\n", "filter", "ours ms", "vips ms", "gm ms", "ratio", "vs copy",
                "vs fresh");
    for (const auto &entry : filters::filterTable()) {
        const std::string key = entry.key;
        const double o = find("ours/" + key), v = find("vips/" + key), g = find("gm/" + key);
        const double peer = std::fmin(v, g); // fmin ignores a missing peer
        // With both peers missing, peer is NAN and the ratio prints as "-". Ratios are cut to five
        // characters, not rounded: 0.456789 shows as 0.456. The temporary strings live until
        // printf returns, so their c_str pointers hold.
        std::printf("%-15s %9.1f %9.1f %9.1f %8s %10s %10s\n", key.c_str(), o, v, g,
                    std::isnan(peer) ? "-" : std::to_string(o / peer).substr(0, 5).c_str(),
                    isPointFilter(key) ? std::to_string(o / copy).substr(0, 5).c_str() : "",
                    isPointFilter(key) ? std::to_string(o / fresh).substr(0, 5).c_str() : "");
    }
    std::printf("plain copy of 48 MB: %.1f ms; into a fresh buffer: %.1f ms\n", copy, find("copy/fresh_48MB"));
}

} // namespace

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    InitializeMagick(argv[0]);
    // Builds the picture now, so that the first benchmark to use it isn't charged for it.
    source();

    auto add = [](const std::string &name, auto fn) {
        // Wall-clock time counts work done on other threads, which the main thread's CPU time
        // would miss. Single repetitions must be reported, as Collector ignores aggregates.
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(false);
    };
    add("copy/memcpy_48MB", plainCopy);
    add("copy/fresh_48MB", freshCopy);
    for (const auto &entry : filters::filterTable()) {
        const std::string key = entry.key;
        const QString qkey = QString::fromLatin1(entry.key);
        const double value = entry.takesValue ? 2.2 : 1.0; // the gamma of a common display
        // Captured by value because the benchmarks run after this loop has ended, when key, qkey
        // and value are gone.
        add("ours/" + key, [qkey, value](benchmark::State &s) { ours(s, qkey, value); });
        if (const auto it = vipsOps().find(key); it != vipsOps().end())
            add("vips/" + key, [op = it->second](benchmark::State &s) { runVips(s, op); });
        if (const auto it = gmMakeOps().find(key); it != gmMakeOps().end())
            add("gm/" + key, [op = it->second](benchmark::State &s) { runGmMake(s, op); });
        if (const auto it = gmChangeOps().find(key); it != gmChangeOps().end())
            add("gm/" + key, [op = it->second](benchmark::State &s) { runGmChange(s, op); });
    }

    // Takes the library's own flags out of argv, and must come before the run for them to have
    // effect.
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Collector is complete only once every benchmark has run.
    printTable(collector.ms);
    benchmark::Shutdown();
    // Both libraries are closed last, after the benchmarks have released their images.
    DestroyMagick();
    vips_shutdown();
    return 0;
}
