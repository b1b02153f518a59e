// Painting a text layer at 1:1, as the canvas does on every frame the layer changes. There is no peer that draws
// these effects; the reference is a plain QPainter::drawText of the same text in the same run,
// and the variants show which part of the work dominates. The Rendered variants go through the
// document renderer as the canvas and exports do (text drawn in QPainter's native format, then
// composited); the others paint the text straight onto the RGBA canvas.

#include "models/layers.h"
#include "render/renderer.h"
#include "render/text/text_layout.h"
#include "render/text/text_painter.h"
#include "render/text/text_style.h"
#include "resources/font_registry.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace lumetra;

namespace {

const QString kThreeLines = QStringLiteral("Bonjour à tous\nune belle journée\nÉlégance");
const QString kForty = QStringLiteral("Texte en arc pour mesurer chaque lettre."); // 40 characters

QImage &canvas()
{
    static QImage image = [] {
        QImage pixels(1600, 1000, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::transparent);
        return pixels;
    }();
    return image;
}

TextLayer threeLines(bool outlines, bool glows)
{
    TextLayer layer(1, QStringLiteral("t"), kThreeLines);
    if (outlines) {
        layer.outlineWidth = 4;
        layer.outline2Width = 3;
    }
    if (glows)
        layer.shadows = {{0xFFB44DFF, 0, 0, 8}, {0xFFB44DFF, 0, 0, 22}, {0xFF7A00FF, 0, 0, 45}};
    return layer;
}

TextLayer curved(bool shadow)
{
    TextLayer layer(1, QStringLiteral("c"), kForty);
    layer.curve = 0.5;
    if (shadow)
        layer.shadows = {{0xAA000000, 4, 6, 10}};
    return layer;
}

void paintLoop(benchmark::State &state, TextLayer layer)
{
    registerBundledFonts();
    QPainter painter(&canvas());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(800, 500);
    for (auto _ : state)
        paintText(painter, layer);
}

// The same, the layer moved by a fraction of a pixel before each paint (dragged across the canvas,
// or its text changed): every glyph lands between pixels where it never was, so nothing measured
// on an earlier paint serves.
void movingLoop(benchmark::State &state, TextLayer layer)
{
    registerBundledFonts();
    QPainter painter(&canvas());
    painter.setRenderHint(QPainter::Antialiasing);
    double shift = 0;
    for (auto _ : state) {
        shift = std::fmod(shift + 0.1 * std::sqrt(2.0), 40.0);
        painter.resetTransform();
        painter.translate(780 + shift, 500 + shift / 3);
        paintText(painter, layer);
    }
}

void renderedLoop(benchmark::State &state, TextLayer layer)
{
    registerBundledFonts();
    layer.layoutSize = measureText(layer);
    layer.x = 800;
    layer.y = 500;
    const LayerList layers{std::make_shared<TextLayer>(layer)};
    QPainter painter(&canvas());
    for (auto _ : state)
        paintDocument(painter, std::nullopt, layers, QSizeF(1600, 1000));
}

// The reference: the same text drawn once, filled, by QPainter with the same font and size.
void drawTextLoop(benchmark::State &state, const QString &text)
{
    registerBundledFonts();
    QFont font(QStringLiteral("Great Vibes"));
    font.setPixelSize(120);
    QPainter painter(&canvas());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect area(0, 0, 1600, 1000);
    for (auto _ : state)
        painter.drawText(area, Qt::AlignCenter, text);
}

void BM_Text_3Lines_2Outlines_3Glows(benchmark::State &s) { paintLoop(s, threeLines(true, true)); }
void BM_Text_3Lines_2Outlines_3Glows_Moving(benchmark::State &s) { movingLoop(s, threeLines(true, true)); }
void BM_Text_3Lines_2Outlines(benchmark::State &s) { paintLoop(s, threeLines(true, false)); }
void BM_Text_3Lines_3Glows(benchmark::State &s) { paintLoop(s, threeLines(false, true)); }
void BM_Text_3Lines_Plain(benchmark::State &s) { paintLoop(s, threeLines(false, false)); }
void BM_Text_3Lines_2Outlines_3Glows_Rendered(benchmark::State &s) { renderedLoop(s, threeLines(true, true)); }
void BM_Text_3Lines_Plain_Rendered(benchmark::State &s) { renderedLoop(s, threeLines(false, false)); }
void BM_Text_3Lines_LayoutOnly(benchmark::State &s)
{
    registerBundledFonts();
    const TextLayer layer = threeLines(false, false);
    for (auto _ : s)
        benchmark::DoNotOptimize(layOutText(layer, layer.text, baseTextStyle(layer)));
}
void BM_QtDrawText_3Lines(benchmark::State &s) { drawTextLoop(s, kThreeLines); }

void BM_Text_Curved40_Shadow(benchmark::State &s) { paintLoop(s, curved(true)); }
void BM_Text_Curved40_Plain(benchmark::State &s) { paintLoop(s, curved(false)); }
void BM_QtDrawText_40Chars(benchmark::State &s) { drawTextLoop(s, kForty); }

} // namespace

BENCHMARK(BM_Text_3Lines_2Outlines_3Glows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_2Outlines_3Glows_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_2Outlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_3Glows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_2Outlines_3Glows_Rendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_Plain_Rendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_3Lines_LayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDrawText_3Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_Curved40_Shadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_Curved40_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDrawText_40Chars)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
