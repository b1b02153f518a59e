#pragma once
// Another editor's group as it came, kept with the image layer it opened as (the editor has no
// groups of its own), so that saving writes the group again while the layer still holds exactly
// the group's pixels. Immutable once made and shared by the layer's copies.

#include "models/image.h"

#include <QPoint>
#include <QString>
#include <vector>

namespace lumetra {

struct KeptLayer {
    QString name;
    QPoint at; // the picture's top-left corner on the canvas
    double opacity = 1;
    bool visible = true;
    QString compositeOp;
    bool group = false;
    bool isolate = false;
    Image picture;                   // a layer's
    std::vector<KeptLayer> children; // a group's, bottom first
};

struct KeptGroup {
    Image merged; // the pixels the group opened as, placed at the canvas origin
    std::vector<KeptLayer> children;
};

} // namespace lumetra
