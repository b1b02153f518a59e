// The viewer over a folder of 50 photos of 4000 × 3000 (JPEG, quality 90) on a 1600 × 1000 page:
// a step to a picture decoded ahead, from the key press to the painted page; the first picture of
// a 45-megapixel photo, from opening the viewer to the painted page; the thumbnails of a folder of
// 200 photos, without and with an embedded EXIF thumbnail (160 × 120, as cameras write them). Each
// is reported with the ratio to full-size decodes of the same files in the same run (decodeFile,
// what the viewer did before it decoded for the screen). The reduced decode is also timed through
// Qt's reader at a scaled size, the other road to the codec's reduced scales.

#include "codecs/image_decoder.h"
#include "support/bench_images.h"
#include "support/time_collector.h"
#include "ui/viewer/display_cache.h"
#include "ui/viewer/image_view.h"
#include "ui/viewer/thumbnail_loader.h"
#include "ui/viewer/thumbnail_strip.h"
#include "ui/viewer/viewer_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace lumetra;

namespace {

constexpr int kPhotos = 50;
constexpr int kThumbnailFolder = 200;
const QSize kPage(1600, 1000);

struct Folders {
    QTemporaryDir root;
    QStringList photos;     // 50 photos of 4000 × 3000
    QString big;            // 45 megapixels, alone in its folder
    QStringList hundreds;   // 200 entries, links to the photos
    QStringList withExif;   // 200 entries, links to the photos written with an EXIF thumbnail
};

void writeJpeg(const Image &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image.qimage()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

// The photo's bytes with an APP1 "Exif" block after its start marker: IFD0 empty, IFD1 pointing at
// the thumbnail (little-endian TIFF).
QByteArray withExifThumbnail(const QByteArray &photo, const QByteArray &thumbnail)
{
    const auto u16 = [](int v) { return QByteArray().append(char(v)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) { return u16(int(v & 0xFFFF)) + u16(int(v >> 16)); };
    QByteArray tiff = QByteArray("II") + u16(42) + u32(8);
    tiff += u16(0) + u32(14);                                                   // IFD0, then IFD1 at 14
    tiff += u16(2) + u16(0x0201) + u16(4) + u32(1) + u32(44);                   // the thumbnail at 44
    tiff += u16(0x0202) + u16(4) + u32(1) + u32(quint32(thumbnail.size())) + u32(0);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff + thumbnail;
    const int length = int(payload.size()) + 2;
    const QByteArray block = QByteArray().append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
    return photo.left(2) + block + payload + photo.mid(2);
}

// Made once, removed at exit.
const Folders &folders()
{
    static const std::unique_ptr<Folders> f = [] {
        auto folders = std::make_unique<Folders>();
        const QDir root(folders->root.path());
        root.mkdir(QStringLiteral("photos"));
        root.mkdir(QStringLiteral("big"));
        root.mkdir(QStringLiteral("hundreds"));
        root.mkdir(QStringLiteral("exif"));
        root.mkdir(QStringLiteral("exif_hundreds"));
        // Ten different pictures, each written five times over (the decoder cost is the same).
        for (int seed = 0; seed < 10; ++seed) {
            const Image photo = bench::photoLike(4000, 3000, unsigned(seed + 1));
            for (int copy = 0; copy < kPhotos / 10; ++copy) {
                const QString path = root.filePath(QStringLiteral("photos/p%1.jpg").arg(copy * 10 + seed, 2, 10, QLatin1Char('0')));
                writeJpeg(photo, path);
            }
        }
        for (int i = 0; i < kPhotos; ++i)
            folders->photos.append(root.filePath(QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        QStringList exifPhotos;
        for (int i = 0; i < kPhotos; ++i) {
            QFile plain(folders->photos[i]);
            plain.open(QIODevice::ReadOnly);
            const QByteArray bytes = plain.readAll();
            const QImage small = QImage::fromData(bytes).scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            exifPhotos.append(root.filePath(QStringLiteral("exif/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
            QFile out(exifPhotos.last());
            if (!out.open(QIODevice::WriteOnly) || out.write(withExifThumbnail(bytes, jpegBytes(small))) < 0)
                std::fprintf(stderr, "cannot write %s\n", qPrintable(exifPhotos.last()));
        }
        folders->big = root.filePath(QStringLiteral("big/big.jpg"));
        writeJpeg(bench::photoLike(8192, 5464, 99), folders->big);
        for (int i = 0; i < kThumbnailFolder; ++i) {
            const QString link = root.filePath(QStringLiteral("hundreds/h%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile::link(folders->photos[i % kPhotos], link);
            folders->hundreds.append(link);
            const QString exifLink = root.filePath(QStringLiteral("exif_hundreds/h%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile::link(exifPhotos[i % kPhotos], exifLink);
            folders->withExif.append(exifLink);
        }
        return folders;
    }();
    return *f;
}

// Runs the event loop until done() or the time-out; false on time-out. The loop sleeps between
// events as the program's own does (a tick checks the time-out): polling it would keep one of the
// cores busy and slow the workers being measured.
template <typename F> bool waitFor(F done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pressAndRelease(QWidget *page, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(page, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(page, &release);
}

// Peer of the step: the full-size decode of one of the photos.
void BM_FullDecode_4000x3000(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeFile(folders().photos[i++ % kPhotos]));
}

// Right arrow on a picture decoded ahead: the key press, then the whole page painted.
void BM_StepToPictureDecodedAhead(benchmark::State &state)
{
    ViewerPage page(folders().photos.first(), ViewerCallbacks{});
    page.resize(kPage);
    page.show();
    auto *view = page.findChild<ImageView *>();
    const QStringList &files = page.files();
    for (auto _ : state) {
        state.PauseTiming();
        const QString next = files[(page.index() + 1) % files.size()];
        if (!waitFor([&] { return page.displayCache().picture(next).has_value() && page.dimensions().has_value(); })) {
            state.SkipWithError("the next picture was never decoded ahead");
            break;
        }
        state.ResumeTiming();
        pressAndRelease(&page, Qt::Key_Right);
        page.repaint();
        if (!view->isShowingPicture()) {
            state.SkipWithError("the step did not show its picture at once");
            break;
        }
    }
}

void BM_FullDecode_45MP(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeFile(folders().big));
}

// Opening the viewer on the 45-megapixel photo until the page is painted with it.
void BM_FirstPicture_45MP(benchmark::State &state)
{
    for (auto _ : state) {
        ViewerPage page(folders().big, ViewerCallbacks{});
        page.resize(kPage);
        page.show();
        auto *view = page.findChild<ImageView *>();
        if (!waitFor([&] { return view->isShowingPicture(); })) {
            state.SkipWithError("the picture never showed");
            break;
        }
        page.repaint();
        state.PauseTiming();
        page.hide();
        // Nothing left running into the next round: the picture, then its thumbnail.
        auto &thumbnails = page.findChild<ThumbnailStrip *>()->loader();
        waitFor([&] { return !page.displayCache().isDecoding(folders().big) && thumbnails.pending() == 0; });
        state.ResumeTiming();
    }
}

// The thumbnail strip's loader, through the decoder the viewer gives it, over 200 photos, for
// entries of the strip's size at one device pixel a point.
void thumbnailsOf(benchmark::State &state, const QStringList &files)
{
    for (auto _ : state) {
        ThumbnailLoader loader(decodeScreenThumbnail);
        loader.setCell(QSize(ThumbnailStrip::kEntryWidth, ThumbnailStrip::kHeight - 2 * ThumbnailStrip::kPadding));
        int ready = 0;
        QObject::connect(&loader, &ThumbnailLoader::ready, [&ready] { ++ready; });
        bool failed = false;
        for (const QString &path : files)
            loader.thumbnail(path, &failed);
        if (!waitFor([&] { return ready == kThumbnailFolder; }, 120000)) {
            state.SkipWithError("the thumbnails never completed");
            break;
        }
        for (const QString &path : files)
            if (loader.cached(path).isNull()) {
                state.SkipWithError("a thumbnail is missing");
                return;
            }
    }
}

void BM_Thumbnails_200(benchmark::State &state) { thumbnailsOf(state, folders().hundreds); }
void BM_Thumbnails_200_Exif(benchmark::State &state) { thumbnailsOf(state, folders().withExif); }

// Peer: the same 200 files decoded whole, one after the other on one worker as the loader does.
void fullDecodesOf(benchmark::State &state, const QStringList &files)
{
    for (auto _ : state)
        for (const QString &path : files)
            benchmark::DoNotOptimize(decodeFile(path));
}

void BM_FullDecodes_200(benchmark::State &state) { fullDecodesOf(state, folders().hundreds); }
void BM_FullDecodes_200_Exif(benchmark::State &state) { fullDecodesOf(state, folders().withExif); }

// The two roads to a reduced decode of the 50 photos for a thumbnail 160 wide: ours (TurboJPEG at an
// eighth, then an area shrink) and Qt's reader told the scaled size (libjpeg's scaled decode inside
// Qt's JPEG plugin, then its own smoothing), each with its file read.
void BM_ReducedDecodes_50_Ours(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &path : folders().photos)
            benchmark::DoNotOptimize(decodeScreenThumbnail(path, QSize(160, 240), QSize()));
}

void BM_ReducedDecodes_50_QtReader(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &path : folders().photos) {
            QImageReader reader(path);
            reader.setScaledSize(QSize(160, 120));
            benchmark::DoNotOptimize(reader.read());
        }
}

class Report : public bench::TimeCollector {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ratio = [this](const char *what, const char *ours, const char *peer, const char *aim) {
            if (!m_times.count(ours) || !m_times.count(peer))
                return;
            std::printf("%-46s %9.1f ms   full decode %9.1f ms   ratio %.3f   (%s)\n", what, m_times[ours], m_times[peer],
                        m_times[ours] / m_times[peer], aim);
        };
        std::printf("\n");
        ratio("step to a picture decoded ahead, painted", "BM_StepToPictureDecodedAhead", "BM_FullDecode_4000x3000",
              "aim: at most 16 ms");
        ratio("first picture of 45 MP, painted", "BM_FirstPicture_45MP", "BM_FullDecode_45MP", "aim: at most 150 ms");
        ratio("thumbnails of 200 photos", "BM_Thumbnails_200", "BM_FullDecodes_200", "aim: ratio at most 0.2");
        ratio("thumbnails of 200 photos with EXIF thumbnails", "BM_Thumbnails_200_Exif", "BM_FullDecodes_200_Exif",
              "aim: ratio at most 0.1");
        if (m_times.count("BM_ReducedDecodes_50_Ours") && m_times.count("BM_ReducedDecodes_50_QtReader"))
            std::printf("%-46s %9.1f ms   Qt's reader %9.1f ms   ratio %.3f\n", "reduced decodes of 50 photos, ours",
                        m_times["BM_ReducedDecodes_50_Ours"], m_times["BM_ReducedDecodes_50_QtReader"],
                        m_times["BM_ReducedDecodes_50_Ours"] / m_times["BM_ReducedDecodes_50_QtReader"]);
    }
};

} // namespace

BENCHMARK(BM_FullDecode_4000x3000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StepToPictureDecodedAhead)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_FullDecode_45MP)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstPicture_45MP)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Thumbnails_200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullDecodes_200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Thumbnails_200_Exif)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullDecodes_200_Exif)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReducedDecodes_50_Ours)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReducedDecodes_50_QtReader)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folders(); // written before any timing
    Report report;
    benchmark::RunSpecifiedBenchmarks(&report);
    return 0;
}
