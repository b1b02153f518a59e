#pragma once
// Running a named pixel filter on an image layer. The filter's pixel loop runs on a worker thread
// over a copy of the layer's bytes; the layer and its image are never touched.

#include "models/layers.h"
#include "render/raster.h"
#include "render/render_error.h"

#include <QFuture>
#include <QPainterPath>
#include <QString>
#include <optional>

namespace lumetra {

// A filter key that no filter has (the filters are listed in render/filters/filter_registry.h).
// It is refused before any work: running it would change no pixel.
class UnknownFilterError : public RenderError {
public:
    explicit UnknownFilterError(const QString &key);
};

// What the worker receives: its own copy of the bytes and nothing else.
struct FilterWork {
    RgbaBuffer bytes;
    int width = 0;
    int height = 0;
    QString key;
    double value = 1.0;
};

// The filter of work.key over work.bytes: new bytes of the same size. An unknown key gives the
// bytes unchanged (the operations above it refuse one first). Touches nothing but its input; safe
// on any thread.
RgbaBuffer runFilterKernel(FilterWork work);

// The filter of key over the image's pixels, as new tightly packed bytes: read where the image lies
// by filters that can, otherwise run on a copy, the image let go of (when this was its last
// reference) before the filter starts. An unknown key gives the pixels unchanged.
RgbaBuffer filterImage(Image image, const QString &key, double value = 1.0);

// The filter of key over the image as a new image: made by the filter itself where it can (no byte
// array between), else filterImage's bytes adopted. Null for an unknown key or a null image.
Image filteredImage(Image image, const QString &key, double value = 1.0);

// The layer's image with the filter applied; with a selection (document coordinates), the change
// is kept inside it with a soft edge. value goes to the filters that take one (the exponent of
// "gamma") and is ignored by the others. An unknown key fails with UnknownFilterError.
QFuture<Image> applyFilter(const ImageLayer &layer, const QString &key,
                           const std::optional<QPainterPath> &selection = std::nullopt, double value = 1.0);

} // namespace lumetra
