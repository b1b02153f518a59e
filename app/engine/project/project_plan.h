#pragma once
// What writing a document as a project involves, decided without drawing or encoding anything:
// the layer stack and the pictures it names, each with the key its encoded bytes depend on. The
// writer and the encode cache's prune both start from it.

#include "models/document.h"
#include "project/layer_stack.h"
#include "project/layer_views.h"

#include <functional>
#include <vector>

namespace lumetra {

struct PictureJob {
    QString key;  // the same key means the same encoded bytes
    QString path; // inside the archive
    std::function<LayerView()> picture;
    int placesLayer = -1; // the stack layer whose x, y this picture's offset sets, or -1
};

struct ProjectPlan {
    LayerStack stack;
    std::vector<PictureJob> pictures;
};

ProjectPlan planProject(const Document &document);

} // namespace lumetra
