#pragma once
// Keeps every text layer's layoutSize up to date without laying out texts whose styling did not
// change: a layer drag notifies on every pointer move, and measuring lays out the whole text.

#include "models/layers.h"

#include <QSizeF>
#include <unordered_map>

namespace lumetra {

class TextMeasures {
public:
    // Sets layoutSize on every text layer of layers, measuring only those whose text or styling
    // differs from when they were last measured; forgets layers that are gone.
    void refresh(const LayerList &layers);

private:
    struct Measured {
        TextLayer styling; // the text and its style alone: placement and identity left at defaults
        QSizeF size;
    };
    std::unordered_map<int, Measured> m_byId;
};

} // namespace lumetra
