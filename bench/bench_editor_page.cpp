// The editor page under a 4000 × 3000 document of six layers: the UI-thread time of one controller
// notification (a layer selected: title, menus, panels, status line and canvas react), and the
// longest gap between two paints of the window while the document is exported to PNG on the file
// pool. The budgets they are held to are printed with them: 2 ms and 100 ms.

#include "controller/editor_controller.h"
#include "support/bench_images.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/file_flows.h"
#include "ui/file_dialogs.h"
#include "ui/shell/open_request.h"
#include "ui/window/window_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace lumetra;

namespace {

constexpr int kW = 4000, kH = 3000;

struct ExportTo final : FilePrompts {
    QString path;
    std::optional<QString> openImagePath(QWidget *) override { return std::nullopt; }
    std::optional<QString> openDocumentPath(QWidget *) override { return std::nullopt; }
    std::optional<QString> projectPath(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> exportPath(QWidget *, const QString &, const QString &) override { return path; }
    bool confirm(QWidget *, const QString &) override { return false; }
    CloseAnswer confirmOrSaveProject(QWidget *, const QString &) override { return CloseAnswer::cancel; }
};

// Records when it is painted; a 16 ms timer asks for a paint, as an animation would.
class PaintClock : public QWidget {
public:
    explicit PaintClock(QWidget *parent) : QWidget(parent) { m_clock.start(); }
    std::vector<qint64> paints;

protected:
    void paintEvent(QPaintEvent *) override
    {
        paints.push_back(m_clock.elapsed());
        QPainter(this).fillRect(rect(), Qt::transparent);
    }

private:
    QElapsedTimer m_clock;
};

struct Page {
    Page()
    {
        WindowService::instance().initialise(&window);
        prompts->path = dir.filePath(QStringLiteral("export.png"));
        page = new EditorPage(&request, {}, {.prompts = prompts, .dialogs = EditorDialogs{}, .quit = [] {}}, &window);
        window.resize(1600, 1000);
        page->resize(window.size());
        EditorController &c = page->controller();
        c.newDocument(QSizeF(kW, kH), 0xFFFFFFFF);
        for (int i = 0; i < 6; ++i)
            c.addImage(bench::photoLike(kW, kH, i + 1), QStringLiteral("layer"));
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    QTemporaryDir dir;
    OpenRequest request;
    std::shared_ptr<ExportTo> prompts = std::make_shared<ExportTo>();
    EditorPage *page;
};

void notifySelectLayer(benchmark::State &state)
{
    Page p;
    EditorController &c = p.page->controller();
    const int first = c.doc.layers.front()->id, last = c.doc.layers.back()->id;
    bool flip = false;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        c.select((flip = !flip) ? first : last);
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        QApplication::processEvents(); // the paints it asked for, outside the measured time
        state.ResumeTiming();
    }
    state.counters["worstMs"] = worst;
}

void exportPaintGaps(benchmark::State &state)
{
    Page p;
    auto *clock = new PaintClock(p.page);
    clock->setGeometry(0, 0, 20, 20);
    clock->show();
    clock->raise();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, clock, [clock] { clock->update(); });
    ticker.start(16);
    for (auto _ : state) {
        clock->paints.clear();
        QElapsedTimer t;
        t.start();
        p.page->files().save();
        while (p.page->files().running() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.counters["exportMs"] = double(t.elapsed());
        qint64 gap = 0, gapAt = 0;
        for (size_t i = 1; i < clock->paints.size(); ++i)
            if (clock->paints[i] - clock->paints[i - 1] > gap) {
                gap = clock->paints[i] - clock->paints[i - 1];
                gapAt = clock->paints[i - 1] - clock->paints.front();
            }
        state.counters["maxPaintGapMs"] = double(gap);
        state.counters["gapStartsAtMs"] = double(gapAt); // after the first paint of the export
        state.counters["paints"] = double(clock->paints.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("Page/notifySelectLayer", notifySelectLayer)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("Page/exportPngPaintGaps", exportPaintGaps)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Budgets: notification <= 2 ms of UI-thread time; longest gap between paints <= 100 ms.\n");
    return 0;
}
