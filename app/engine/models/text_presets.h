#pragma once
// Named text styles that restyle a text layer in one click. They change only the look: never the
// text, font, size, weight, alignment, spacing, line height, curve or placement.

#include "models/layers.h"

#include <QString>
#include <functional>
#include <vector>

namespace lumetra {

struct TextPreset {
    QString name; // French name, also the key stored in TextLayer::preset
    QString english;
    std::function<void(TextLayer &)> apply;
};

// The 22 presets in display order, built once.
const std::vector<TextPreset> &textPresets();

// Applies a preset and records its name on the layer, as the text panel does.
void applyTextPreset(const TextPreset &preset, TextLayer &layer);

} // namespace lumetra
