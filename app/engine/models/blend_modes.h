#pragma once
// The 13 blend keys a layer can carry, in the order the layer options list them.

#include <QString>
#include <vector>

namespace lumetra {

enum class BlendMode {
    normal,
    multiply,
    overlay,
    screen,
    softLight,
    hardLight,
    colorDodge,
    colorBurn,
    difference,
    lighten,
    darken,
    color,
    luminosity,
};

struct BlendKey {
    QString key; // stored value, the French label
    QString english;
    BlendMode mode;
};

const std::vector<BlendKey> &blendKeys();

// The mode a stored key draws with; unknown keys draw as normal (source-over).
BlendMode blendModeFor(const QString &key);

// The label to show: the key itself in French, the English label otherwise.
QString blendLabel(const QString &key, bool french);

} // namespace lumetra
