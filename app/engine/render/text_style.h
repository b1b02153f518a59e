#pragma once
// The base style of a text layer and the fonts it resolves to. Text is laid out at a fixed
// reference size and scaled to the layer's size: font engines round pixel sizes, and one size
// keeps their glyph caches warm while a size slider is dragged.

#include "models/layers.h"

#include <QFont>
#include <QPaintDevice>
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
TextStyle _base(const TextLayer &layer);

// Pixel size at which every text is laid out before being scaled to its style's size.
constexpr double kReferencePixelSize = 100;

// The font of a style at the reference size, letter spacing scaled to match.
QFont referenceFont(const TextStyle &style);

// A device of 72 dpi so that layouts measure in the font's own pixels on every platform.
QPaintDevice *layoutDevice();

} // namespace lumetra
