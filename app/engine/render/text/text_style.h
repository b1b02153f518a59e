#pragma once
// The base style of a text layer and the fonts it resolves to. Text is laid out at a fixed
// reference size and scaled to the layer's size: font engines round pixel sizes, and one size
// keeps their glyph caches warm while a size slider is dragged.

#include "models/layers.h"

#include <QFont>
#include <QString>

namespace lumetra {

struct TextStyle {
    QString family;
    double fontSize = 0;      // document pixels
    int weight = 400;         // 700 when bold
    bool italic = false;
    double letterSpacing = 0; // document pixels
    double lineHeight = 1.15; // multiple of fontSize
};

// The layer's base style: its font, size, weight and italic, its letter spacing (none for
// right-to-left text) and its line height. Non-finite or negative sizes count as 0.
TextStyle baseTextStyle(const TextLayer &layer);

// Pixel size at which every text is laid out before being scaled to its style's size.
constexpr double kReferencePixelSize = 100;

// The font of a style at the reference size, letter spacing scaled to match. Its size is in
// pixels, so layouts measure the same whatever the screen's resolution.
QFont referenceFont(const TextStyle &style);

} // namespace lumetra
