/*
 * Measures a text, works out the area its passes may cover and paints them through an offscreen
 * layer. paintText chooses the straight or the curved route. Each route stores layoutSize before
 * it paints, so the size is set even when nothing is visible, then builds the passes, unites their
 * ink, opens a TextOffscreen over it and gives drawPasses a callback that draws the glyphs. The
 * picture reaches the surface when the offscreen is destroyed as the route returns.
 */
#include "render/text_painter.h"

#include "render/text_arc.h"
#include "render/text_layout.h"
#include "render/text_offscreen.h"
#include "render/text_passes.h"
#include "render/text_shadows.h"
#include "render/text_style.h"

#include <cmath>
#include <functional>

namespace lumetra {

namespace {

// Room for shadows and glows around the painted block.
constexpr double kShadowRoom = 400;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QRectF centred(QSizeF size) { return QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()); }

// What a pass and the shadows it casts may cover, given the bounds of its glyphs.
QRectF inkBounds(const QRectF &glyphs, const LaidOutText &text, const TextPass &pass)
{
    const double reach = passReach(text, pass) + 1;
    QRectF ink = glyphs.adjusted(-reach, -reach, reach, reach);
    QRectF all = ink;
    for (const TextShadowSpec &shadow : pass.shadows) {
        // A blur of 10 has a sigma of about 6.27 and a reach of 18.8, so the ink grows by about
        // 19.8 on each side before it is moved by the offset.
        const double spread = std::isfinite(shadow.blur) ? shadowReach(shadow.blur) + 1 : 0;
        all |= ink.adjusted(-spread, -spread, spread, spread).translated(finiteOr(shadow.dx, 0), finiteOr(shadow.dy, 0));
    }
    return all;
}

// Draws each pass over the shapes that drawShape paints; the first pass casts the shadows under
// all the rest.
void drawPasses(QPainter &painter, const std::vector<TextPass> &passes, const QRectF &shapeBounds,
                const std::function<void(QPainter &, const TextPass &, const QBrush &)> &drawShape)
{
    for (const TextPass &pass : passes) {
        // Stays empty when the pass has no shadows or no coverage comes back; the shape is then
        // drawn with the pass's own brush, as it also is for gradients.
        std::optional<ShapeCoverage> coverage;
        if (!pass.shadows.empty())
            coverage = drawTextShadows(painter, pass.shadows, shapeBounds,
                                       [&](QPainter &target, const QBrush &brush) { drawShape(target, pass, brush); });
        // The shadows already rasterised the shape: a plain colour pass is drawn from that.
        if (coverage && pass.brush.style() == Qt::SolidPattern)
            drawCoverage(painter, *coverage, pass.brush.color().rgba());
        else
            drawShape(painter, pass, pass.brush);
    }
}

void paintStraight(QPainter &surface, TextLayer &layer, const TextStyle &style, double outlineReach, double padding)
{
    LaidOutText block = layOutText(layer, layer.text, style);
    const QSizeF size = block.size;
    // Outline and padding lie on both sides, hence the factor 2: a reach of 6 and a padding of 4
    // add 20 to the width and to the height.
    const double margin = 2 * (outlineReach + padding);
    layer.layoutSize = QSizeF(size.width() + margin, size.height() + margin);

    const QRectF rect = centred(size);
    // The glyphs are laid out from a top-left origin; this centres them on the local origin,
    // matching rect.
    block.translate(rect.topLeft());
    const std::vector<TextPass> passes = textPasses(layer, rect);

    const QRectF boxRect = rect.adjusted(-padding, -padding, padding, padding);
    const QRectF glyphs = block.bounds();
    // A null rectangle adds nothing to a union, so without a box the ink comes from the passes
    // alone.
    QRectF ink = layer.boxColor ? boxRect : QRectF();
    for (const TextPass &pass : passes)
        ink |= inkBounds(glyphs, block, pass);
    // The extra room is split between opposite sides, 200 on each; ink beyond it is cut off.
    const QRectF room = centred(layer.layoutSize + QSizeF(kShadowRoom, kShadowRoom));

    TextOffscreen offscreen(surface, ink & room, layer);
    QPainter *painter = offscreen.painter();
    if (!painter)
        return;
    paintTextBox(*painter, layer, boxRect);
    // Needs at least one pass, since front() on an empty vector is undefined.
    const double shadowShapeReach = passReach(block, passes.front());
    drawPasses(*painter, passes, glyphs.adjusted(-shadowShapeReach, -shadowShapeReach, shadowShapeReach, shadowShapeReach),
               [&](QPainter &target, const TextPass &pass, const QBrush &brush) {
                   drawPassShape(target, block, pass, brush);
               });
}

void paintCurved(QPainter &surface, TextLayer &layer, const TextStyle &style, double outlineReach, double padding)
{
    const ArcText arc = layOutOnArc(layer, style, outlineReach);
    layer.layoutSize = arc.layoutSize;
    const QRectF rect = centred(arc.layoutSize);
    const std::vector<TextPass> passes = textPasses(layer, rect);

    const QRectF boxRect = rect.adjusted(-padding, -padding, padding, padding);
    QRectF ink = layer.boxColor ? boxRect : QRectF();
    QRectF shadowShape;
    // An empty LaidOutText has an emboldenWidth of 0; each character adds half of its own in the
    // loop.
    const double shadowShapeReach = passReach(LaidOutText{}, passes.front());
    for (size_t i = 0; i < arc.characters.size(); ++i) {
        const LaidOutText &character = arc.characters[i];
        const QRectF glyphs = character.bounds();
        // Growing null bounds by the reach would claim ink where the character draws nothing.
        if (glyphs.isNull())
            continue;
        const double reach = shadowShapeReach + character.emboldenWidth / 2;
        shadowShape |= arc.placements[i].mapRect(glyphs.adjusted(-reach, -reach, reach, reach));
        for (const TextPass &pass : passes)
            ink |= arc.placements[i].mapRect(inkBounds(glyphs, character, pass));
    }
    // Here the full 400 is added on every side of the layout.
    const QRectF room = rect.adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom);

    TextOffscreen offscreen(surface, ink & room, layer);
    QPainter *painter = offscreen.painter();
    if (!painter)
        return;
    paintTextBox(*painter, layer, boxRect);
    drawPasses(*painter, passes, shadowShape, [&](QPainter &target, const TextPass &pass, const QBrush &brush) {
        // Read from target on every call, because shadow drawing may pass in a shifted painter or
        // one on another image.
        const QTransform local = target.worldTransform();
        for (size_t i = 0; i < arc.characters.size(); ++i) {
            // The placement applies first, setting the character on the arc, then the painter's
            // own transform.
            target.setWorldTransform(arc.placements[i] * local);
            drawPassShape(target, arc.characters[i], pass, brush);
        }
        // Later passes and the caller rely on finding the transform as it was.
        target.setWorldTransform(local);
    });
}

} // namespace

void paintText(QPainter &surface, TextLayer &layer)
{
    const TextStyle style = baseTextStyle(layer);
    // A non-finite width counts as 0, so it cannot spread into layoutSize and the ink bounds.
    const double outlineReach = finiteOr(layer.outlineWidth, 0) + finiteOr(layer.outline2Width, 0);
    const double padding = layer.boxColor ? finiteOr(layer.boxPadding, 0) : 0;
    // Right-to-left text is never curved.
    if (std::abs(layer.curve) > 0.01 && !layer.isRtl())
        paintCurved(surface, layer, style, outlineReach, padding);
    else
        paintStraight(surface, layer, style, outlineReach, padding);
}

} // namespace lumetra
