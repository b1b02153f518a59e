// Export encoding of a 4000 × 3000 render: JPEG (quality 92, 4:4:4, baseline) and PNG (8-bit RGBA),
// next to libvips (jpegsave / pngsave with the same settings) and GraphicsMagick on the same pixels.
// Memory floor: the rendered RGBA image (48 MB) plus the encoded bytes.
//
// What runs where: our JPEG is encoded as the exporter does it, in bands on every core
// (Jpeg_Ours), and as one encoder on one thread (Jpeg_Ours_OneThread, what a one-core machine
// runs), which is the figure to set beside the peers' per core. Our PNG is filtered and deflated
// in bands on every core into one zlib stream (Png_Ours, as the exporter does it; its pixels are
// decoded back and compared once); Png_OneRun is Qt's writer on the calling thread, one zlib
// level-6 run, the size our file is set against. Png_Vips_Default is libvips's pngsave with no
// option at all, as a user of it saves. libvips runs on one worker thread (vips_concurrency_set(1)); GraphicsMagick
// encodes with libjpeg and libpng on the calling thread. The CPU column is the processor time of
// all the process's threads, and "cores" that time over the wall time: how many cores were busy.

#include <vips/vips8>
#include <magick/api.h>

#include "codecs/image_encoder.h"
#include "codecs/image_encoder_strips.h"
#include "render/renderer.h"
#include "support/bench_images.h"

#include <QBuffer>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>

using namespace lumetra;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

const lumetra::Image &rendered()
{
    static const lumetra::Image image = [] {
        LayerList layers{std::make_shared<ImageLayer>(1, bench::photoLike(kWidth, kHeight), QStringLiteral("photo"),
                                                      Adjust(), 1, kWidth / 2.0, kHeight / 2.0)};
        return renderToImage(0xFFFFFFFF, layers, QSizeF(kWidth, kHeight));
    }();
    return image;
}

const QByteArray &renderedBytes()
{
    static const QByteArray bytes = rendered().rgbaBytes();
    return bytes;
}

vips::VImage vipsImage(int bands)
{
    vips::VImage image = vips::VImage::new_from_memory(const_cast<char *>(renderedBytes().constData()),
                                                       size_t(renderedBytes().size()), kWidth, kHeight, 4,
                                                       VIPS_FORMAT_UCHAR);
    return bands == 4 ? image : image.extract_band(0, vips::VImage::option()->set("n", 3));
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times encode (which returns the encoded size) once per iteration and reports the output's size
// and the cores kept busy meanwhile.
template <typename Encode>
void timeEncoding(benchmark::State &state, Encode encode)
{
    size_t size = 0;
    const double cpuBefore = processSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state)
        size = encode();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    state.counters["MB_out"] = double(size) / 1e6;
    state.counters["cores"] = wall.count() > 0 ? (processSeconds() - cpuBefore) / wall.count() : 0.0;
}

// As the exporter runs it: encoded in bands on every core into pooled memory, from where the file
// writer takes the bytes.
void BM_Jpeg_Ours(benchmark::State &state)
{
    const lumetra::Image &image = rendered();
    timeEncoding(state, [&] { return size_t(encodeJpegPooled(image).bytes().size()); });
}

// One encoder over the whole picture on this thread, as on a machine with one core.
void BM_Jpeg_Ours_OneThread(benchmark::State &state)
{
    const lumetra::Image &image = rendered();
    timeEncoding(state, [&] {
        return size_t(compressJpegRows(image.constBits(), image.bytesPerLine(), image.width(), image.height(), kJpegQuality)
                          .bytes()
                          .size());
    });
}

void BM_Jpeg_Vips(benchmark::State &state)
{
    timeEncoding(state, [] {
        void *buffer = nullptr;
        size_t size = 0;
        vipsImage(3).write_to_buffer(".jpg", &buffer, &size,
                                     vips::VImage::option()->set("Q", kJpegQuality)->set("subsample_mode", "off")
                                         ->set("interlace", false)->set("strip", true));
        g_free(buffer);
        return size;
    });
}

// GraphicsMagick: constitute the image from the same bytes, then write it to a blob.
size_t magickEncode(const char *format, int quality)
{
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    ::Image *image = ConstituteImage(kWidth, kHeight, "RGBA", CharPixel, renderedBytes().constData(), &exception);
    ImageInfo *info = CloneImageInfo(nullptr);
    info->quality = unsigned(quality);
    std::strcpy(info->magick, format);
    std::strcpy(image->magick, format);
    if (std::strcmp(format, "JPEG") == 0) {
        info->sampling_factor = const_cast<char *>("1x1,1x1,1x1");
        image->matte = MagickFalse;
    }
    size_t length = 0;
    void *blob = ImageToBlob(info, image, &length, &exception);
    info->sampling_factor = nullptr;
    MagickFree(blob);
    DestroyImage(image);
    DestroyImageInfo(info);
    DestroyExceptionInfo(&exception);
    return length;
}

void BM_Jpeg_GraphicsMagick(benchmark::State &state)
{
    timeEncoding(state, [] { return magickEncode("JPEG", kJpegQuality); });
}

// As the exporter runs it, in bands on every core. The file must decode to the picture's pixels.
void BM_Png_Ours(benchmark::State &state)
{
    const lumetra::Image &image = rendered();
    QImage decoded;
    if (!decoded.loadFromData(encodePng(image), "PNG") ||
        decoded.convertToFormat(QImage::Format_RGBA8888) != image.qimage().convertToFormat(QImage::Format_RGBA8888)) {
        state.SkipWithError("the PNG does not decode to the picture");
        return;
    }
    timeEncoding(state, [&] { return size_t(encodePng(image).size()); });
}

// Qt's PNG writer on this thread: one zlib level-6 run with adaptive filters.
void BM_Png_OneRun(benchmark::State &state)
{
    const QImage straight = rendered().qimage().convertToFormat(QImage::Format_RGBA8888);
    timeEncoding(state, [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(straight);
        return size_t(bytes.size());
    });
}

void BM_Png_Vips_Default(benchmark::State &state)
{
    timeEncoding(state, [] {
        void *buffer = nullptr;
        size_t size = 0;
        vipsImage(4).write_to_buffer(".png", &buffer, &size);
        g_free(buffer);
        return size;
    });
}

// zlib level 6 with adaptive filtering, as the PNG writer of Qt uses.
void BM_Png_Vips(benchmark::State &state)
{
    timeEncoding(state, [] {
        void *buffer = nullptr;
        size_t size = 0;
        vipsImage(4).write_to_buffer(".png", &buffer, &size,
                                     vips::VImage::option()->set("compression", 6)->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL)
                                         ->set("strip", true));
        g_free(buffer);
        return size;
    });
}

void BM_Png_GraphicsMagick(benchmark::State &state)
{
    timeEncoding(state, [] { return magickEncode("PNG", 65); }); // zlib level 6, adaptive filtering
}

} // namespace

// Wall time, with the processor time of every thread beside it.
BENCHMARK(BM_Jpeg_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Jpeg_Ours_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Jpeg_Vips)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Jpeg_GraphicsMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Png_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Png_OneRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Png_Vips_Default)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Png_Vips)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Png_GraphicsMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_concurrency_set(1); // one worker thread: libvips' figures are per core
    InitializeMagick(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
