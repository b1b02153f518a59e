#pragma once
// Our blend modes as the layer stack's composite operations (the W3C names with the "svg:" prefix).

#include "models/blend_modes.h"

#include <QString>

namespace lumetra {

QString compositeOp(BlendMode mode);
// The mode a composite operation names; anything we do not draw (Porter-Duff operators, hue,
// saturation, names of other writers) is drawn as normal.
BlendMode blendModeFromCompositeOp(const QString &op);

} // namespace lumetra
