// The side panels' UI-thread work against the same work done naively in the same run: previews
// made from the full-size picture on the UI thread, text presets and font samples drawn at every
// build. Our figures are UI-thread times; "previewsReady" adds the background computation until
// the previews are on screen.

#include "controller/editor_controller.h"
#include "models/text_presets.h"
#include "render/color_matrix.h"
#include "resources/font_registry.h"
#include "support/bench_images.h"
#include "support/time_collector.h"
#include "ui/editor/panels/font_gallery.h"
#include "ui/editor/panels/font_sample.h"
#include "ui/editor/panels/image_panel.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/editor/panels/preview_pool.h"
#include "ui/editor/panels/shared_previews.h"
#include "ui/editor/panels/text_panel.h"
#include "ui/editor/panels/text_preset_preview.h"
#include "ui/theme/icons.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lumetra;

namespace {

EditorController &photoDocument()
{
    static EditorController *controller = [] {
        auto *c = new EditorController;
        c->openImage(bench::photoLike(4000, 3000), QStringLiteral("photo"), QString());
        return c;
    }();
    return *controller;
}

EditorController &textDocument()
{
    static EditorController *controller = [] {
        auto *c = new EditorController;
        c->addText(QStringLiteral("Bonjour"));
        return c;
    }();
    return *controller;
}

template <class Panel>
std::unique_ptr<Panel> builtPanel(EditorController &controller)
{
    auto panel = std::make_unique<Panel>(controller);
    panel->resize(300, 1400);
    panel->grab(); // lays out and paints once, as the first frame does
    return panel;
}

void settle()
{
    previewPool().waitForDone();
    QCoreApplication::processEvents();
}

// Selecting the layer: the panel built and painted; previews are only asked for.
void imagePanelBuild(benchmark::State &state)
{
    for (auto _ : state) {
        auto panel = builtPanel<ImagePanel>(photoDocument());
        state.PauseTiming();
        panel.reset();
        settle();
        state.ResumeTiming();
    }
}

// From the selection until every preview is on screen.
void imagePanelPreviewsReady(benchmark::State &state)
{
    for (auto _ : state) {
        auto panel = builtPanel<ImagePanel>(photoDocument());
        QTest::qWaitFor([&] { return panel->previews().running() == 0; }, 10000);
        panel->grab();
    }
}

// Naive: each preset's preview made on the UI thread from the full-size picture.
void naiveImagePreviews(benchmark::State &state)
{
    const QImage full = photoDocument().doc.layers[0]->asImage()->image.qimage();
    for (auto _ : state) {
        QImage cell(66, 66, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const FilterPreset &preset : presets()) {
            QImage tinted = full.copy();
            applyColorMatrix(tinted, preset.matrix);
            painter.drawImage(QRectF(0, 0, 66, 66), tinted);
        }
    }
}

void textPanelBuildCached(benchmark::State &state)
{
    { // warm: the previews of this family exist from an earlier build
        auto panel = builtPanel<TextPanel>(textDocument());
        QTest::qWaitFor([] { return sharedPreviews().running() == 0; }, 20000);
    }
    for (auto _ : state)
        builtPanel<TextPanel>(textDocument());
}

// Naive: the 22 previews painted with the panel at every build.
void naiveTextPanelBuild(benchmark::State &state)
{
    for (auto _ : state) {
        builtPanel<TextPanel>(textDocument());
        QImage cell(66, 66, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const TextPreset &preset : textPresets())
            paintPresetPreview(painter, QRectF(0, 0, 66, 66), preset, QStringLiteral("Great Vibes"));
    }
}

void fontGalleryOpen(benchmark::State &state)
{
    prepareFontSamples(1);
    QTest::qWaitFor([] { return sharedPreviews().running() == 0; }, 20000);
    for (auto _ : state) {
        FontGallery gallery(QStringLiteral("Great Vibes"));
        gallery.grab();
    }
}

// Naive: the gallery with its 32 samples laid out and drawn on opening.
void naiveFontGalleryOpen(benchmark::State &state)
{
    for (auto _ : state) {
        FontGallery gallery(QStringLiteral("Great Vibes"));
        gallery.grab();
        QImage cell(190, 50, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&cell);
        for (const FontGroup &group : fontGroups())
            for (const QString &family : group.families)
                paintFontSample(painter, QRectF(0, 0, 190, 50), family, group.sample, Qt::white);
    }
}

class PanelReporter : public bench::TimeCollector {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char *, const char *> pairs[] = {
            {"ImagePanel/build4000x3000", "Naive/imagePreviewsFullSize"},
            {"ImagePanel/previewsReady", "Naive/imagePreviewsFullSize"},
            {"TextPanel/build22Cached", "Naive/textPanelBuild"},
            {"FontGallery/open", "Naive/fontGalleryOpen"},
        };
        std::printf("\n%-28s %10s %10s %8s\n", "ours (ms)", "ours", "naive", "ratio");
        for (const auto &[ours, naive] : pairs)
            if (m_times.count(ours) && m_times.count(naive))
                std::printf("%-28s %10.2f %10.2f %8.3f\n", ours, m_times[ours], m_times[naive],
                            m_times[ours] / m_times[naive]);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    icons::registerIconFont();
    registerBundledFonts();
    photoDocument();
    textDocument();
    auto add = [](const char *name, void (*fn)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    };
    add("ImagePanel/build4000x3000", imagePanelBuild);
    add("ImagePanel/previewsReady", imagePanelPreviewsReady);
    add("Naive/imagePreviewsFullSize", naiveImagePreviews);
    add("TextPanel/build22Cached", textPanelBuildCached);
    add("Naive/textPanelBuild", naiveTextPanelBuild);
    add("FontGallery/open", fontGalleryOpen);
    add("Naive/fontGalleryOpen", naiveFontGalleryOpen);
    benchmark::Initialize(&argc, argv);
    PanelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
