// The newer picture formats on a 12-megapixel photo (4000 × 3000), next to each format's own
// reference tool from Debian in the same run:
// - decoding: ours in this process (decodeFile: read, decode, orient, sRGB, the shared format)
//   against the tool's whole process writing the cheapest output it has (heif-convert to y4m,
//   which skips the conversion to RGB, and to PNG as it is mostly used,
//   djxl to PPM, tiffcp to an uncompressed TIFF (a copy of the strips, no decoding) and
//   ImageMagick's convert to PPM, dcraw_emu to PPM with camera white balance);
// - the viewer's first picture at 1600 × 1000: a JPEG of the same photo (quality 92), the HEIC and
//   AVIF (decoded whole, then reduced), a raw file (its embedded preview);
// - encoding as the export does against cwebp, avifenc and cjxl at the same settings, fed
//   uncompressed input (PPM, or a PNG without compression for avifenc).
// The fixtures are made once with the tools themselves in a temporary folder.

#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "codecs/web_encoders.h"
#include "support/bench_images.h"
#include "support/tiny_dng.h"

#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

using namespace lumetra;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString at(const QString &name) { return folder().filePath(name); }

bool run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStandardPaths::findExecutable(tool), arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const Image &photo()
{
    static const Image image = bench::photoLike(kWidth, kHeight);
    return image;
}

// The fixtures, made once: the photo as PPM, uncompressed PNG and TIFF, and each format's file.
void makeFixtures()
{
    static const bool made = [] {
        const QImage rgb = photo().qimage().convertToFormat(QImage::Format_RGB888);
        QImageWriter png(at(QStringLiteral("photo.png")), "png");
        png.setQuality(100); // no compression: the tools should not spend their time inflating
        png.write(rgb);
        rgb.save(at(QStringLiteral("photo.ppm")), "ppm");
        rgb.save(at(QStringLiteral("photo.tif")), "tiff");
        run(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("85"), at(QStringLiteral("photo.png")),
                                         QStringLiteral("-o"), at(QStringLiteral("photo.heic"))});
        run(QStringLiteral("avifenc"), {QStringLiteral("-j"), QStringLiteral("all"), QStringLiteral("-s"), QStringLiteral("6"),
                                        at(QStringLiteral("photo.png")), at(QStringLiteral("photo.avif"))});
        run(QStringLiteral("cjxl"), {at(QStringLiteral("photo.ppm")), at(QStringLiteral("photo.jxl")),
                                     QStringLiteral("-d"), QStringLiteral("1")});
        // A 12-megapixel DNG of the photo with a 1616 × 1212 preview, as cameras store.
        test::TinyDng dng;
        dng.width = kWidth;
        dng.height = kHeight;
        dng.site = [&rgb](int x, int y, int colour) -> quint16 {
            const uchar *p = rgb.constScanLine(y) + 3 * x;
            return quint16(std::pow(p[colour] / 255.0, 2.2) * 65535);
        };
        const QImage preview = rgb.scaled(1616, 1212);
        dng.previewWidth = preview.width();
        dng.previewHeight = preview.height();
        for (int y = 0; y < preview.height(); ++y)
            dng.previewRgb.append(reinterpret_cast<const char *>(preview.constScanLine(y)), preview.width() * 3);
        QFile raw(at(QStringLiteral("photo.dng")));
        raw.open(QIODevice::WriteOnly);
        raw.write(test::tinyDngBytes(dng));
        return true;
    }();
    (void)made;
}

void decodeOurs(benchmark::State &state, const char *name)
{
    makeFixtures();
    const QString file = at(QString::fromLatin1(name));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeFile(file).constBits());
}

void toolProcess(benchmark::State &state, const char *tool, QStringList arguments)
{
    makeFixtures();
    for (QString &argument : arguments)
        if (argument.startsWith(QLatin1Char('@')))
            argument = at(argument.mid(1));
    for (auto _ : state)
        if (!run(QString::fromLatin1(tool), arguments))
            state.SkipWithError("the reference tool failed or is missing");
}

void viewerRawPreview(benchmark::State &state)
{
    makeFixtures();
    const QString file = at(QStringLiteral("photo.dng"));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeForDisplay(file, QSize(1600, 1000)).image.constBits());
}

void viewerJpeg(benchmark::State &state)
{
    makeFixtures();
    static const bool made = photo().qimage().save(at(QStringLiteral("photo.jpg")), "jpeg", 92);
    (void)made;
    const QString file = at(QStringLiteral("photo.jpg"));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeForDisplay(file, QSize(1600, 1000)).image.constBits());
}

void viewerShows(benchmark::State &state, const char *name)
{
    makeFixtures();
    const QString file = at(QString::fromLatin1(name));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeForDisplay(file, QSize(1600, 1000)).image.constBits());
}

void encodeOurs(benchmark::State &state, QByteArray (*encode)(const Image &))
{
    size_t size = 0;
    for (auto _ : state)
        size = size_t(encode(photo()).size());
    state.counters["MB_out"] = double(size) / 1e6;
}

} // namespace

BENCHMARK_CAPTURE(decodeOurs, Heic_Ours, "photo.heic")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Heic_HeifConvert, "heif-convert", {"@photo.heic", "@out.y4m"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Heic_HeifConvertPng, "heif-convert", {"@photo.heic", "@out.png"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(decodeOurs, Avif_Ours, "photo.avif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Avif_HeifConvert, "heif-convert", {"@photo.avif", "@out.y4m"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Avif_HeifConvertPng, "heif-convert", {"@photo.avif", "@out.png"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(decodeOurs, Jxl_Ours, "photo.jxl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Jxl_Djxl, "djxl", {"@photo.jxl", "@out.ppm"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(decodeOurs, Tiff_Ours, "photo.tif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Tiff_Tiffcp, "tiffcp", {"-c", "none", "@photo.tif", "@out.tif"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Tiff_Convert, "convert-im6.q16", {"@photo.tif", "@out.ppm"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(decodeOurs, Raw_Ours, "photo.dng")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Raw_DcrawEmu, "dcraw_emu", {"-w", "-o", "1", "-Z", "@out.ppm", "@photo.dng"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(viewerJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(viewerShows, Heic, "photo.heic")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(viewerShows, Avif, "photo.avif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(viewerRawPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(encodeOurs, Webp_Ours, encodeWebp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Webp_Cwebp, "cwebp", {"-q", "90", "-m", "4", "-mt", "@photo.ppm", "-o", "@out.webp"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(encodeOurs, Avif_Ours, encodeAvif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Avif_Avifenc, "avifenc", {"-j", "all", "-s", "6", "-y", "444", "--min", "10", "--max", "20", "@photo.png", "@out.avif"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(encodeOurs, Jxl_Ours, encodeJxl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(toolProcess, Jxl_Cjxl, "cjxl", {"-d", "1", "-e", "7", "@photo.ppm", "@out.jxl"})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
