/*
 * Turns a text layer's raw numbers into a usable TextStyle, then that style into a font at the
 * fixed reference size.
 */
#include "render/text/text_style.h"

#include <cmath>

namespace lumetra {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

TextStyle baseTextStyle(const TextLayer &layer)
{
    TextStyle style;
    style.family = layer.font;
    style.fontSize = std::max(0.0, finiteOr(layer.fontSize, 0));
    style.weight = layer.bold ? 700 : 400;
    style.italic = layer.italic;
    style.letterSpacing = layer.isRtl() ? 0 : finiteOr(layer.letterSpacing, 0);
    style.lineHeight = std::max(0.0, finiteOr(layer.lineHeight, 0));
    return style;
}

QFont referenceFont(const TextStyle &style)
{
    QFont font(style.family);
    font.setPixelSize(int(kReferencePixelSize));
    font.setWeight(QFont::Weight(style.weight));
    font.setItalic(style.italic);
    // Unhinted outlines scale linearly, so the reference layout is exact at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Spacing is in document pixels, so it grows by the same ratio as the glyphs: 3 at font size
    // 50 becomes 6 at the reference size of 100. A font size of 0 would divide by zero and leaves
    // the spacing unset.
    if (style.fontSize > 0 && style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              style.letterSpacing * kReferencePixelSize / style.fontSize);
    return font;
}

} // namespace lumetra
