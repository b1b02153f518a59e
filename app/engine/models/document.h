#pragma once
// The document: its size, optional background colour, layer stack, selected layer and selection.
// The editor controller holds one, the history records copies of it and document files read and
// write it, so the three can never disagree on what a document is.

#include "models/color.h"
#include "models/layers.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace lumetra {

struct Document {
    QSizeF docSize{1080, 1350};
    OptColor background = 0xFFFFFFFF;
    LayerList layers; // bottom first
    std::optional<int> selectedId;
    std::optional<QPainterPath> selection; // document space; never edited in place

    LayerPtr selected() const;
    LayerPtr layerById(int id) const;
    // Position of the layer with that identifier in layers, or -1.
    int indexOf(int id) const;
    QRectF rect() const { return QRectF(QPointF(0, 0), docSize); }
    QPointF center() const { return {docSize.width() / 2, docSize.height() / 2}; }

    // An exact copy whose layer records are its own; images stay shared.
    Document copy() const;
    // Same values, layers compared field by field and images by identity.
    bool sameAs(const Document &other) const;
};

} // namespace lumetra
