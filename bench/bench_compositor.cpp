// Compositing two 4000 × 3000 layers for each blend mode and Gaussian blurs of the same picture,
// against GraphicsMagick (CompositeImage with the matching operator) and libvips (composite2 where
// it has the mode, gaussblur), and against the memory floor: a plain copy of the 48 MB picture.
// A summary at the end prints our time, the faster peer's, the ratio and the distance to the floor.

// The peers' C headers come before Qt's, whose "signals" macro breaks GLib's headers.
#include <magick/api.h>
#include <vips/vips.h>

#include "models/blend_modes.h"
#include "render/compositor.h"
#include "render/gaussian_blur.h"
#include "support/bench_images.h"
#include "support/time_collector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// As the program blurs: a fresh buffer holding the picture per call (the peer writes its result to
// fresh memory too), blurred in place.
void oursBlur(benchmark::State &state, double sigma)
{
    const QImage &picture = inputs().layer;
    {
        QImage warm = picture.copy(); // untimed, like the peer's: the first call sets up the worker threads
        gaussianBlur(warm, sigma);
    }
    for (auto _ : state) {
        QImage buffer = picture.copy();
        gaussianBlur(buffer, sigma);
        benchmark::DoNotOptimize(buffer.constBits());
    }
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

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = m_times.count(kFloor) ? m_times[kFloor] : 0;
        std::printf("\n%-28s %10s %10s %6s %8s %8s\n", "operation (ms)", "ours", "best peer", "peer",
                    "ratio", "x floor");
        for (const auto &[name, ours] : m_times) {
            const auto slash = name.rfind("/ours");
            if (slash == std::string::npos)
                continue;
            const std::string op = name.substr(0, slash);
            double best = 0;
            std::string peer = "-";
            for (const char *p : {"gm", "vips"}) {
                const auto it = m_times.find(op + "/" + p);
                if (it != m_times.end() && (best == 0 || it->second < best)) {
                    best = it->second;
                    peer = p;
                }
            }
            std::printf("%-28s %10.2f %10.2f %6s %8.3f %8.1f\n", op.c_str(), ours, best, peer.c_str(),
                        best > 0 ? ours / best : 0.0, floor > 0 ? ours / floor : 0.0);
        }
        std::printf("%-28s %10.2f\n", kFloor, floor);
    }
};

void registerAll()
{
    auto add = [](const std::string &name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add(kFloor, memoryFloor);
    for (const BlendMode mode : blendModes()) {
        const std::string op = "Composite/" + blendLabel(mode, false).toStdString();
        add(op + "/ours", [mode](benchmark::State &s) { oursComposite(s, mode); });
        const Peer peer = peerFor(mode);
        if (peer.gm)
            add(op + "/gm", [g = *peer.gm](benchmark::State &s) { gmComposite(s, g); });
        if (peer.vips)
            add(op + "/vips", [v = *peer.vips](benchmark::State &s) { vipsComposite(s, v); });
    }
    for (double sigma : {2.0, 10.0, 30.0}) {
        const std::string op = "Blur/sigma" + std::to_string(int(sigma));
        add(op + "/ours", [sigma](benchmark::State &s) { oursBlur(s, sigma); });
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
