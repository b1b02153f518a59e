// Export encoding of a 4000 × 3000 render: JPEG (quality 92, 4:4:4, baseline) and PNG (8-bit RGBA),
// next to libvips (jpegsave / pngsave with the same settings) and GraphicsMagick on the same pixels.
// Memory floor: the rendered RGBA image (48 MB) plus the encoded bytes.

#include <vips/vips8>
#include <magick/api.h>

#include "render/renderer.h"
#include "codecs/image_encoder.h"
#include "support/bench_images.h"

#include <benchmark/benchmark.h>
#include <cstring>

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

// As the exporter runs it: encoded into pooled memory, from where the file writer takes the bytes.
void BM_Jpeg_Ours(benchmark::State &state)
{
    const lumetra::Image &image = rendered();
    size_t size = 0;
    for (auto _ : state)
        size = size_t(encodeJpegPooled(image).bytes().size());
    state.counters["MB_out"] = double(size) / 1e6;
}

void BM_Jpeg_Vips(benchmark::State &state)
{
    size_t size = 0;
    for (auto _ : state) {
        void *buffer = nullptr;
        vipsImage(3).write_to_buffer(".jpg", &buffer, &size,
                                     vips::VImage::option()->set("Q", kJpegQuality)->set("subsample_mode", "off")
                                         ->set("interlace", false)->set("strip", true));
        g_free(buffer);
    }
    state.counters["MB_out"] = double(size) / 1e6;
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
    size_t size = 0;
    for (auto _ : state)
        size = magickEncode("JPEG", kJpegQuality);
    state.counters["MB_out"] = double(size) / 1e6;
}

void BM_Png_Ours(benchmark::State &state)
{
    const lumetra::Image &image = rendered();
    size_t size = 0;
    for (auto _ : state)
        size = size_t(encodePng(image).size());
    state.counters["MB_out"] = double(size) / 1e6;
}

// zlib level 6 with adaptive filtering, as the PNG writer of Qt uses.
void BM_Png_Vips(benchmark::State &state)
{
    size_t size = 0;
    for (auto _ : state) {
        void *buffer = nullptr;
        vipsImage(4).write_to_buffer(".png", &buffer, &size,
                                     vips::VImage::option()->set("compression", 6)->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL)
                                         ->set("strip", true));
        g_free(buffer);
    }
    state.counters["MB_out"] = double(size) / 1e6;
}

void BM_Png_GraphicsMagick(benchmark::State &state)
{
    size_t size = 0;
    for (auto _ : state)
        size = magickEncode("PNG", 65); // zlib level 6, adaptive filtering
    state.counters["MB_out"] = double(size) / 1e6;
}

} // namespace

BENCHMARK(BM_Jpeg_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_Vips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_GraphicsMagick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_Vips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_GraphicsMagick)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_concurrency_set(1); // one thread each: the comparison is per core
    InitializeMagick(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
