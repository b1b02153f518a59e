/*
 * Turns a layer's outline, colour and shadow settings into a list of passes, then paints the shape
 * of one pass at a time. List order is stacking order, so strokes precede the fill. Painting first
 * tries to gather the visible glyphs into one coverage and brush it once, and otherwise fills them
 * path by path. The reach of a pass sets the margin for skipping glyphs.
 */
#include "render/text/text_passes.h"

#include "render/text/pass_coverage.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <cmath>

namespace lumetra {

namespace {

TextPass strokePass(Color color, double width)
{
    TextPass pass;
    pass.kind = TextPass::Kind::stroke;
    pass.strokeWidth = 2 * width;
    pass.brush = QBrush(toQColor(color));
    return pass;
}

} // namespace

std::vector<TextPass> textPasses(const TextLayer &layer, const QRectF &rect)
{
    std::vector<TextPass> passes;
    // With outlineWidth 3 and outline2Width 2, the outer stroke is 10 wide and reaches 5, the
    // inner is 6 wide and reaches 3, leaving a ring of 2.
    if (layer.outline2Width > 0)
        passes.push_back(strokePass(layer.outline2Color, layer.outlineWidth + layer.outline2Width));
    if (layer.outlineWidth > 0)
        passes.push_back(strokePass(layer.outlineColor, layer.outlineWidth));

    TextPass fill;
    if (layer.color2) {
        QLinearGradient gradient(QPointF(0, rect.top()), QPointF(0, rect.bottom()));
        gradient.setColorAt(0, toQColor(layer.color));
        gradient.setColorAt(1, toQColor(*layer.color2));
        fill.brush = QBrush(gradient);
    } else {
        fill.brush = QBrush(toQColor(layer.color));
    }
    passes.push_back(fill);

    // The fill is always pushed, so front() exists; without outlines the fill itself casts the
    // shadows.
    passes.front().shadows = layer.shadows;
    return passes;
}

void drawPassShape(QPainter &painter, const LaidOutText &text, const TextPass &pass, const QBrush &brush)
{
    // Glyphs wholly outside the painter's device are skipped.
    const QPaintDevice *device = painter.device();
    const double reach = passReach(text, pass) + 1;
    bool invertible = false;
    const QTransform toLocal = painter.worldTransform().inverted(&invertible);
    // A null rectangle means the visible area is unknown, and the loop below then keeps every
    // glyph.
    const QRectF visible = invertible && device ? toLocal.mapRect(QRectF(0, 0, device->width(), device->height()))
                                                : QRectF();
    std::vector<const GlyphShape *> shown;
    QRectF bounds;
    for (const GlyphShape &glyph : text.glyphs) {
        const QRectF inked = glyph.bounds.adjusted(-reach, -reach, reach, reach);
        if (!visible.isNull() && !visible.intersects(inked))
            continue;
        shown.push_back(&glyph);
        bounds |= inked;
    }
    if (shown.empty())
        return;

    // Each glyph's shapes, each a path, where it goes and what it is: the glyph's stroke (kept
    // around its origin), or its outline and, when emboldened, a stroke around it.
    const bool stroke = pass.kind == TextPass::Kind::stroke;
    auto forEachShape = [&](const auto &draw) {
        for (const GlyphShape *glyph : shown) {
            const double scale = std::sqrt(std::abs(glyph->placement.determinant()));
            const QPointF origin = glyphOrigin(*glyph);
            const QTransform atOrigin = QTransform::fromTranslate(origin.x(), origin.y());
            auto strokeOf = [&](double width) {
                // The kept stroke must be used at once, as the next request may invalidate it. In
                // the key, -1 marks the plain outline, which no positive width rounds to.
                draw(keptGlyphStroke(*glyph, width), atOrigin, GlyphShapeKey{glyph->identity, std::llround(width * 256), scale});
            };
            const double grow = glyph->emboldened ? text.emboldenWidth : 0;
            if (stroke) {
                // Emboldening widens the stroke instead of adding another: at font size 48 it adds
                // 2, so a stroke of 6 becomes 8 and reaches 4.
                strokeOf(pass.strokeWidth + grow);
                continue;
            }
            draw(glyph->reference, glyph->placement, GlyphShapeKey{glyph->identity, -1, scale});
            if (grow > 0)
                strokeOf(grow);
        }
    };
    std::optional<PassCoverage> coverage = PassCoverage::over(painter, bounds);
    if (coverage) {
        forEachShape([&](const QPainterPath &shape, const QTransform &placement, const GlyphShapeKey &key) {
            coverage->addGlyphShape(shape, placement, key);
        });
        if (coverage->gather()) {
            coverage->paint(painter, brush);
            return;
        }
    }
    forEachShape([&](const QPainterPath &shape, const QTransform &placement, const GlyphShapeKey &) {
        painter.fillPath(placement.map(shape), brush);
    });
}

double passReach(const LaidOutText &text, const TextPass &pass)
{
    const double stroke = pass.kind == TextPass::Kind::stroke ? pass.strokeWidth : 0;
    // Strokes are centred on the outline, hence the half. A negative width counts as none, and
    // emboldenWidth is included even if only some glyphs need it.
    return (std::max(stroke, 0.0) + text.emboldenWidth) / 2;
}

void paintTextBox(QPainter &surface, const TextLayer &layer, const QRectF &rect)
{
    if (!layer.boxColor)
        return;
    QPainterPath box;
    box.addRoundedRect(rect, layer.boxRadius, layer.boxRadius);
    surface.fillPath(box, toQColor(*layer.boxColor));
}

} // namespace lumetra
