#include "render/text/text_painter.h"

#include "render/text/text_shadows.h"
#include "render/text/text_style.h"

#include <cmath>
#include <functional>

namespace lumetra {

namespace {

// Room for shadows and glows around the painted block.
constexpr double kShadowRoom = 400;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QRectF centred(QSizeF size) { return QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()); }

QRectF grown(const QRectF &rect, double by) { return rect.adjusted(-by, -by, by, by); }

// What a pass and the shadows it casts may cover, given the bounds of its glyphs.
QRectF inkBounds(const QRectF &glyphs, const LaidOutText &text, const TextPass &pass)
{
    const QRectF ink = grown(glyphs, passReach(text, pass) + 1);
    QRectF all = ink;
    for (const TextShadowSpec &shadow : pass.shadows) {
        const double spread = std::isfinite(shadow.blur) ? shadowReach(shadow.blur) + 1 : 0;
        all |= grown(ink, spread).translated(finiteOr(shadow.dx, 0), finiteOr(shadow.dy, 0));
    }
    return all;
}

// The glyphs' painted outlines, their strokes included, in the block's coordinates.
QRectF glyphInk(const LaidOutText &text, double outlineReach)
{
    QRectF ink;
    for (const GlyphShape &glyph : text.glyphs)
        ink |= glyph.path.boundingRect();
    return ink.isNull() ? ink : grown(ink, outlineReach + text.emboldenWidth / 2);
}

// The frame stays centred on the layer's position, so it grows on both sides to hold glyphs that
// reach past the laid-out block (script capitals and swashes, Arabic marks and descenders): what
// shows is then what a click picks and what the handles frame.
QSizeF holding(QSizeF size, const QRectF &ink)
{
    if (ink.isNull() || !std::isfinite(ink.left()) || !std::isfinite(ink.right()) || !std::isfinite(ink.top()) ||
        !std::isfinite(ink.bottom()))
        return size;
    const double w = 2 * std::max(std::abs(ink.left()), std::abs(ink.right()));
    const double h = 2 * std::max(std::abs(ink.top()), std::abs(ink.bottom()));
    return QSizeF(std::max(size.width(), w), std::max(size.height(), h));
}

using ShapeDrawer = std::function<void(QPainter &, const TextPass &, const QBrush &)>;

// Draws each pass over the shapes that drawShape paints; the first pass casts the shadows under
// all the rest.
void drawPasses(QPainter &painter, const std::vector<TextPass> &passes, const QRectF &shapeBounds,
                const ShapeDrawer &drawShape)
{
    for (const TextPass &pass : passes) {
        std::optional<ShapeCoverage> coverage;
        if (!pass.shadows.empty())
            coverage = drawTextShadows(painter, pass.shadows, shapeBounds,
                                       [&](QPainter &target, const QBrush &brush) { drawShape(target, pass, brush); });
        // The shadows already rasterised the shape: a plain colour pass is drawn from that, unless
        // the device has a pixel ratio (the shadows work in its logical pixels, coarser than its own).
        if (coverage && pass.brush.style() == Qt::SolidPattern && painter.device()->devicePixelRatio() == 1)
            drawCoverage(painter, *coverage, pass.brush.color().rgba());
        else
            drawShape(painter, pass, pass.brush);
    }
}

} // namespace

TextDrawing::TextDrawing(const TextLayer &layer) : m_layer(layer)
{
    const TextStyle style = baseTextStyle(layer);
    const double outlineReach = finiteOr(layer.outlineWidth, 0) + finiteOr(layer.outline2Width, 0);
    const double padding = layer.boxColor ? finiteOr(layer.boxPadding, 0) : 0;
    QRectF rect;
    // Right-to-left text is never curved.
    if (std::abs(layer.curve) > 0.01 && !layer.isRtl()) {
        m_arc = layOutOnArc(layer, style, outlineReach);
        m_layoutSize = m_arc->layoutSize;
        rect = centred(m_layoutSize);
    } else {
        m_block = layOutText(layer, layer.text, style);
        const QSizeF size = m_block->size;
        const double margin = 2 * (outlineReach + padding);
        m_layoutSize = QSizeF(size.width() + margin, size.height() + margin);
        rect = centred(size);
        m_block->translate(rect.topLeft());
    }
    m_passes = textPasses(layer, rect);
    m_boxRect = grown(rect, padding);
    QRectF ink = layer.boxColor ? m_boxRect : QRectF();
    QRectF room;
    if (m_block) {
        const QRectF glyphs = m_block->bounds();
        for (const TextPass &pass : m_passes)
            ink |= lumetra::inkBounds(glyphs, *m_block, pass);
        m_shadowShape = grown(glyphs, passReach(*m_block, m_passes.front()));
        m_layoutSize = holding(m_layoutSize, glyphInk(*m_block, outlineReach));
        room = centred(m_layoutSize + QSizeF(kShadowRoom, kShadowRoom));
    } else {
        const double shadowShapeReach = passReach(LaidOutText{}, m_passes.front());
        for (size_t i = 0; i < m_arc->characters.size(); ++i) {
            const LaidOutText &character = m_arc->characters[i];
            const QRectF glyphs = character.bounds();
            if (glyphs.isNull())
                continue;
            const QTransform &placement = m_arc->placements[i];
            m_shadowShape |= placement.mapRect(grown(glyphs, shadowShapeReach + character.emboldenWidth / 2));
            for (const TextPass &pass : m_passes)
                ink |= placement.mapRect(lumetra::inkBounds(glyphs, character, pass));
        }
        room = grown(rect, kShadowRoom);
    }
    m_ink = ink & room;
}

void TextDrawing::draw(QPainter &painter) const
{
    if (m_ink.isEmpty())
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintTextBox(painter, m_layer, m_boxRect);
    if (m_block) {
        drawPasses(painter, m_passes, m_shadowShape, [&](QPainter &target, const TextPass &pass, const QBrush &brush) {
            drawPassShape(target, *m_block, pass, brush);
        });
    } else {
        drawPasses(painter, m_passes, m_shadowShape, [&](QPainter &target, const TextPass &pass, const QBrush &brush) {
            const QTransform local = target.worldTransform();
            for (size_t i = 0; i < m_arc->characters.size(); ++i) {
                target.setWorldTransform(m_arc->placements[i] * local);
                drawPassShape(target, m_arc->characters[i], pass, brush);
            }
            target.setWorldTransform(local);
        });
    }
    painter.restore();
}

QSizeF measureText(const TextLayer &layer) { return TextDrawing(layer).layoutSize(); }

void paintText(QPainter &painter, const TextLayer &layer) { TextDrawing(layer).draw(painter); }

} // namespace lumetra
