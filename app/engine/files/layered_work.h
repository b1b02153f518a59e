#pragma once
// What an exported picture keeps of a document, to tell when layered work would be lost with it.

#include "models/document.h"

namespace lumetra {

// An exported picture gives the document back whole: at most one layer, a picture covering the
// page exactly, with nothing adjustable beyond its pixels (no text, adjustment, transform, shadow,
// opacity, blend or hidden state).
bool exportKeepsEverything(const Document &document);

// The same work as a project file keeps it: size, background and layers. The selection and the
// selected layer are not part of it.
bool sameWork(const Document &a, const Document &b);

} // namespace lumetra
