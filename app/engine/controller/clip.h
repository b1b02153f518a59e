#pragma once
// The editor's internal clipboard: copied pixels and where they came from.

#include "models/image.h"

#include <QPointF>

namespace lumetra {

struct Clip {
    Image image;    // the copied region, transparent outside the selection
    QPointF center; // document point at the centre of the copied region
};

} // namespace lumetra
