// The viewer over a folder of 50 photos of 4000 × 3000 (JPEG, quality 90) on a 1600 × 1000 page:
// a step to a picture decoded ahead, from the key press to the painted page; the first picture of
// a 45-megapixel photo, from opening the viewer to the painted page; the thumbnails of a folder of
// 200 photos. Each is reported with the ratio to full-size decodes of the same files in the same
// run (decodeFile, what the viewer did before it decoded for the screen).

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
};

void writeJpeg(const Image &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image.qimage()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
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
        folders->big = root.filePath(QStringLiteral("big/big.jpg"));
        writeJpeg(bench::photoLike(8192, 5464, 99), folders->big);
        for (int i = 0; i < kThumbnailFolder; ++i) {
            const QString link = root.filePath(QStringLiteral("hundreds/h%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile::link(folders->photos[i % kPhotos], link);
            folders->hundreds.append(link);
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

// The thumbnail strip's loader, through the decoder the viewer gives it, over 200 photos.
void BM_Thumbnails_200(benchmark::State &state)
{
    for (auto _ : state) {
        ThumbnailLoader loader(decodeScreenThumbnail);
        int ready = 0;
        QObject::connect(&loader, &ThumbnailLoader::ready, [&ready] { ++ready; });
        bool failed = false;
        for (const QString &path : folders().hundreds)
            loader.thumbnail(path, &failed);
        if (!waitFor([&] { return ready == kThumbnailFolder; }, 120000)) {
            state.SkipWithError("the thumbnails never completed");
            break;
        }
    }
}

// Peer: the same 200 files decoded whole, one after the other on one worker as the loader does.
void BM_FullDecodes_200(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &path : folders().hundreds)
            benchmark::DoNotOptimize(decodeFile(path));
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
    }
};

} // namespace

BENCHMARK(BM_FullDecode_4000x3000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StepToPictureDecodedAhead)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_FullDecode_45MP)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstPicture_45MP)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Thumbnails_200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullDecodes_200)->Unit(benchmark::kMillisecond)->Iterations(1);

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
