// Compositing two 4000 × 3000 layers for each blend mode and Gaussian blurs of the same picture,
// against GraphicsMagick (CompositeImage with the matching operator) and libvips (composite2 where
// it has the mode, gaussblur), and against the memory floor: a plain copy of the 48 MB picture.
// The blurs are timed twice: the engine's blur on a buffer of the renderer's ("ours"), and the
// road the Blur menu commands take ("menu": applyFilter of "flou" or "flou+" on a layer, that is
// on a worker the blur read from the layer's pixels where they lie into a new pooled image), at the
// menu's two strengths and beyond.
// A summary at the end prints our time, the faster peer's, the ratio and the distance to the floor,
// then the growth table: our cost per pixel for rendering and blurring from 1000 × 750 to
// 8000 × 6000, allocating as the program does.

// The peers' C headers come before Qt's, whose "signals" macro breaks GLib's headers.
#include <magick/api.h>
#include <vips/vips.h>

#include "models/blend_modes.h"
#include "render/compositor.h"
#include "render/filter_runner.h"
#include "render/gaussian_blur.h"
#include "render/renderer.h"
#include "support/pixel_memory.h"
#include "support/bench_images.h"
#include "support/time_collector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace lumetra;

namespace {

constexpr int kW = 4000, kH = 3000;

struct Inputs {
    QImage base, layer;          // premultiplied RGBA8888
    std::vector<uchar> baseBytes, layerBytes;
};

Inputs &inputs()
{
    static Inputs in = [] {
        Inputs i;
        i.base = bench::photoLike(kW, kH).qimage().copy();
        i.layer = bench::translucent(kW, kH).qimage().copy();
        auto bytes = [](const QImage &q) {
            return std::vector<uchar>(q.constBits(), q.constBits() + q.sizeInBytes());
        };
        i.baseBytes = bytes(i.base);
        i.layerBytes = bytes(i.layer);
        return i;
    }();
    return in;
}

struct Peer {
    std::optional<CompositeOperator> gm;
    std::optional<VipsBlendMode> vips;
};

Peer peerFor(BlendMode m)
{
    switch (m) {
    case BlendMode::normal: return {OverCompositeOp, VIPS_BLEND_MODE_OVER};
    case BlendMode::multiply: return {MultiplyCompositeOp, VIPS_BLEND_MODE_MULTIPLY};
    case BlendMode::overlay: return {OverlayCompositeOp, VIPS_BLEND_MODE_OVERLAY};
    case BlendMode::screen: return {ScreenCompositeOp, VIPS_BLEND_MODE_SCREEN};
    case BlendMode::softLight: return {SoftLightCompositeOp, VIPS_BLEND_MODE_SOFT_LIGHT};
    case BlendMode::hardLight: return {HardLightCompositeOp, VIPS_BLEND_MODE_HARD_LIGHT};
    case BlendMode::colorDodge: return {ColorDodgeCompositeOp, VIPS_BLEND_MODE_COLOUR_DODGE};
    case BlendMode::colorBurn: return {ColorBurnCompositeOp, VIPS_BLEND_MODE_COLOUR_BURN};
    case BlendMode::difference: return {DifferenceCompositeOp, VIPS_BLEND_MODE_DIFFERENCE};
    case BlendMode::lighten: return {LightenCompositeOp, VIPS_BLEND_MODE_LIGHTEN};
    case BlendMode::darken: return {DarkenCompositeOp, VIPS_BLEND_MODE_DARKEN};
    case BlendMode::color: return {ColorizeCompositeOp, std::nullopt};
    case BlendMode::luminosity: return {LuminizeCompositeOp, std::nullopt};
    }
    return {};
}

::Image *gmImage(const std::vector<uchar> &bytes)
{
    ExceptionInfo ex;
    GetExceptionInfo(&ex);
    ::Image *image = ConstituteImage(kW, kH, "RGBA", CharPixel, bytes.data(), &ex);
    DestroyExceptionInfo(&ex);
    return image;
}

VipsImage *vipsImage(const std::vector<uchar> &bytes)
{
    VipsImage *image = vips_image_new_from_memory(bytes.data(), bytes.size(), kW, kH, 4, VIPS_FORMAT_UCHAR);
    image->Type = VIPS_INTERPRETATION_sRGB;
    return image;
}

// Evaluates a lazy vips pipeline into memory, as a caller needing the pixels would.
void materialise(benchmark::State &state, VipsImage *out)
{
    if (!out) {
        state.SkipWithError(vips_error_buffer());
        return;
    }
    size_t size = 0;
    void *pixels = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(out);
}

void oursComposite(benchmark::State &state, BlendMode mode)
{
    QImage dst = inputs().base.copy();
    const QImage &src = inputs().layer;
    for (auto _ : state) {
        composite(dst, src, QPoint(0, 0), compositeOpFor(mode), 1.0);
        benchmark::ClobberMemory();
    }
}

void gmComposite(benchmark::State &state, CompositeOperator op)
{
    ::Image *canvas = gmImage(inputs().baseBytes), *layer = gmImage(inputs().layerBytes);
    for (auto _ : state)
        CompositeImage(canvas, op, layer, 0, 0);
    DestroyImage(canvas);
    DestroyImage(layer);
}

void vipsComposite(benchmark::State &state, VipsBlendMode mode)
{
    VipsImage *base = vipsImage(inputs().baseBytes), *layer = vipsImage(inputs().layerBytes);
    for (auto _ : state) {
        VipsImage *out = nullptr;
        if (vips_composite2(base, layer, &out, mode, nullptr))
            out = nullptr;
        materialise(state, out);
    }
    g_object_unref(base);
    g_object_unref(layer);
}

// A new buffer holding the picture, made as the renderer makes its layer buffers (from the pixel
// pool), dropped after each call.
QImage bufferWith(const QImage &picture)
{
    QImage buffer = pooledImage(picture.width(), picture.height(), picture.format());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(buffer.scanLine(y), picture.constScanLine(y), size_t(picture.bytesPerLine()));
    return buffer;
}

// As the program blurs: a new buffer holding the picture per call (the peer writes its result to
// fresh memory too), blurred in place. Cold: the pool emptied before each call, so every page is
// fresh, as for the first blur after a pause.
void oursBlur(benchmark::State &state, double sigma, bool cold)
{
    const QImage &picture = inputs().layer;
    {
        QImage warm = bufferWith(picture); // untimed, like the peer's: the first call sets up the worker threads
        gaussianBlur(warm, sigma);
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            releaseIdlePixelMemory();
            state.ResumeTiming();
        }
        QImage buffer = bufferWith(picture);
        gaussianBlur(buffer, sigma);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

// As the Blur menu commands run: the filter of key on an image layer holding the picture, from the
// call to the new image, selection-free. The first call is untimed, as for the others.
void menuBlur(benchmark::State &state, const QString &key)
{
    static const ImageLayer layer(1, lumetra::Image(inputs().layer), QStringLiteral("veil"), Adjust(), 1, kW / 2.0, kH / 2.0);
    benchmark::DoNotOptimize(applyFilter(layer, key).result());
    for (auto _ : state) {
        const lumetra::Image blurred = applyFilter(layer, key).result();
        if (blurred.isNull()) {
            state.SkipWithError("the filter gave no image");
            break;
        }
        benchmark::DoNotOptimize(blurred.constBits());
    }
}

// Cost per pixel as the picture grows, allocating as the program does: fresh memory costing more
// per page than the work shows here as a per-pixel cost that grows with the size. Each case
// reports its page faults per call ("faults": fresh pages touched) and the growth table gives the
// processor time per pixel next to the wall time, which on a shared machine follows the load.
// The document has no part whose cost stays fixed with its size (no text), so nothing needs
// scaling with it.
constexpr QSize kGrowth[] = {{1000, 750}, {2000, 1500}, {4000, 3000}, {8000, 6000}};

std::string sizeName(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// A photo under a translucent layer with a blur adjustment, over a white background.
LayerList growthDocument(QSize size)
{
    Adjust blurred;
    blurred.blur = 3;
    return {std::make_shared<ImageLayer>(1, bench::photoLike(size.width(), size.height()), QStringLiteral("photo"),
                                         Adjust(), 1, size.width() / 2.0, size.height() / 2.0),
            std::make_shared<ImageLayer>(2, bench::translucent(size.width(), size.height()), QStringLiteral("veil"),
                                         blurred, 0.8, size.width() / 2.0, size.height() / 2.0)};
}

// Minor page faults of the whole process so far: each one is a fresh page touched.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void setPerPixel(benchmark::State &state, QSize size, long faultsBefore)
{
    state.counters["faults"] = benchmark::Counter(double(pageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_px"] = benchmark::Counter(double(size.width()) * size.height() * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void growthRender(benchmark::State &state, QSize size)
{
    const LayerList layers = growthDocument(size);
    benchmark::DoNotOptimize(renderToImage(0xFFFFFFFF, layers, QSizeF(size))); // untimed warm-up
    const long faults = pageFaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderToImage(0xFFFFFFFF, layers, QSizeF(size)));
    setPerPixel(state, size, faults);
}

void growthBlur(benchmark::State &state, QSize size, double sigma)
{
    const QImage picture = bench::translucent(size.width(), size.height()).qimage();
    {
        // Untimed, as for the render: at 8000 × 6000 a repetition is one call, and without it the
        // first would pay every page of its 576 MB fresh (the cold case is Blur/…/ours_cold).
        QImage warm = bufferWith(picture);
        gaussianBlur(warm, sigma);
    }
    const long faults = pageFaults();
    for (auto _ : state) {
        QImage buffer = bufferWith(picture);
        gaussianBlur(buffer, sigma);
        benchmark::DoNotOptimize(buffer.constBits());
    }
    setPerPixel(state, size, faults);
}

void vipsBlur(benchmark::State &state, double sigma)
{
    VipsImage *in = vipsImage(inputs().layerBytes);
    VipsImage *warm = nullptr; // untimed, like ours: starts the worker pool
    if (!vips_gaussblur(in, &warm, sigma, nullptr))
        materialise(state, warm);
    for (auto _ : state) {
        VipsImage *out = nullptr;
        if (vips_gaussblur(in, &out, sigma, nullptr))
            out = nullptr;
        materialise(state, out);
    }
    g_object_unref(in);
}

void memoryFloor(benchmark::State &state)
{
    const QImage &src = inputs().base;
    std::vector<uchar> dst(size_t(src.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::ClobberMemory();
    }
}

const char *kFloor = "Floor/memcpy48MB";

// Prints the usual console output, then one line per operation: ours, the faster peer, the ratio.
class RatioReporter : public bench::TimeCollector {
public:
    // The median of the repetitions: the machine is shared, and one disturbed run should not decide.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                auto &samples = m_samples[run.run_name.function_name];
                samples.push_back(run.GetAdjustedRealTime());
                std::sort(samples.begin(), samples.end());
                m_times[run.run_name.function_name] = samples[samples.size() / 2];
                if (const auto it = run.counters.find("ns_per_px"); it != run.counters.end()) {
                    auto &perPixel = m_perPixel[run.run_name.function_name];
                    perPixel.push_back(it->second.value);
                    std::sort(perPixel.begin(), perPixel.end());
                    // The same per pixel in processor time of all the process's threads.
                    auto &cpu = m_cpuPerPixel[run.run_name.function_name];
                    cpu.push_back(it->second.value * run.GetAdjustedCPUTime() / run.GetAdjustedRealTime());
                    std::sort(cpu.begin(), cpu.end());
                }
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printGrowth();
        const double floor = m_times.count(kFloor) ? m_times[kFloor] : 0;
        std::printf("\n%-28s %10s %10s %6s %8s %8s\n", "operation (ms)", "ours", "best peer", "peer",
                    "ratio", "x floor");
        for (const auto &[name, ours] : m_times) {
            const auto slash = name.rfind('/');
            const std::string who = slash == std::string::npos ? "" : name.substr(slash + 1);
            if (who != "ours" && who != "ours_cold" && who != "menu")
                continue;
            const std::string op = name.substr(0, slash);
            const std::string label = who == "ours" ? op : who == "menu" ? op + " menu" : op + " cold";
            double best = 0;
            std::string peer = "-";
            for (const char *p : {"gm", "vips"}) {
                const auto it = m_times.find(op + "/" + p);
                if (it != m_times.end() && (best == 0 || it->second < best)) {
                    best = it->second;
                    peer = p;
                }
            }
            std::printf("%-28s %10.2f %10.2f %6s %8.3f %8.1f\n", label.c_str(), ours, best, peer.c_str(),
                        best > 0 ? ours / best : 0.0, floor > 0 ? ours / floor : 0.0);
        }
        std::printf("%-28s %10.2f\n", kFloor, floor);
    }

private:
    // ns per pixel at each size and its ratio to the smallest size's (aim: within 15 %), in wall
    // time and in processor time.
    void printGrowth()
    {
        if (m_perPixel.empty())
            return;
        std::printf("\n%-28s %10s %12s %12s %12s\n", "growth (median)", "ns/px", "vs smallest", "cpu ns/px",
                    "vs smallest");
        auto median = [](const std::vector<double> &v) { return v[v.size() / 2]; };
        for (const char *op : {"render", "blur2", "blur10"}) {
            double first = 0, firstCpu = 0;
            for (const QSize size : kGrowth) {
                const std::string name = std::string("Growth/") + op + "/" + sizeName(size);
                const auto it = m_perPixel.find(name);
                if (it == m_perPixel.end())
                    continue;
                const double v = median(it->second), cpu = median(m_cpuPerPixel[name]);
                if (first == 0) {
                    first = v;
                    firstCpu = cpu;
                }
                std::printf("%-28s %10.3f %12.3f %12.3f %12.3f\n", (std::string(op) + " " + sizeName(size)).c_str(), v,
                            v / first, cpu, cpu / firstCpu);
            }
        }
    }

    std::map<std::string, std::vector<double>> m_samples, m_perPixel, m_cpuPerPixel;
};

void registerAll()
{
    auto add = [](const std::string &name, auto fn) {
        // Processor time of every thread, the helpers' too.
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    };
    add(kFloor, memoryFloor);
    for (const QSize size : kGrowth) {
        add("Growth/render/" + sizeName(size), [size](benchmark::State &s) { growthRender(s, size); });
        add("Growth/blur2/" + sizeName(size), [size](benchmark::State &s) { growthBlur(s, size, 2); });
        add("Growth/blur10/" + sizeName(size), [size](benchmark::State &s) { growthBlur(s, size, 10); });
    }
    for (const BlendMode mode : blendModes()) {
        const std::string op = "Composite/" + blendLabel(mode, false).toStdString();
        add(op + "/ours", [mode](benchmark::State &s) { oursComposite(s, mode); });
        const Peer peer = peerFor(mode);
        if (peer.gm)
            add(op + "/gm", [g = *peer.gm](benchmark::State &s) { gmComposite(s, g); });
        if (peer.vips)
            add(op + "/vips", [v = *peer.vips](benchmark::State &s) { vipsComposite(s, v); });
    }
    // The menu's "flou" blurs with sigma 2 and "flou+" with 20 / 3.
    const struct {
        const char *name;
        double sigma;
        const char *menuKey;
    } blurs[] = {{"sigma2", 2.0, "flou"}, {"sigma6.7", 20.0 / 3, "flou+"}, {"sigma10", 10.0, nullptr},
                 {"sigma30", 30.0, nullptr}};
    for (const auto &blur : blurs) {
        const std::string op = std::string("Blur/") + blur.name;
        const double sigma = blur.sigma;
        add(op + "/ours", [sigma](benchmark::State &s) { oursBlur(s, sigma, false); });
        add(op + "/ours_cold", [sigma](benchmark::State &s) { oursBlur(s, sigma, true); });
        if (blur.menuKey)
            add(op + "/menu", [key = QString::fromLatin1(blur.menuKey)](benchmark::State &s) { menuBlur(s, key); });
        add(op + "/vips", [sigma](benchmark::State &s) { vipsBlur(s, sigma); });
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0); // every iteration computes afresh
    InitializeMagick(argv[0]);
    inputs();
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DestroyMagick();
    vips_shutdown();
    return 0;
}
