#pragma once
// A document described as JSON: size, background and layers, image layers pointing at picture
// files relative to the description's folder. Reader and writer take a layer's fields from the
// same tables (layer_fields.h), one line per field.
//
// {"width": 1080, "height": 1350, "background": "#FFFFFFFF" or null,
//  "layers": [{"type": "image", "image": "photo.jpg", "name": ..., "x": ..., "adjust": {...}},
//             {"type": "text", "text": "Bonjour", "font": ..., "shadows": [{"color", "dx", "dy", "blur"}]}]}
// Colours are "#AARRGGBB"; a missing field takes the model's default. Numbers the editor sets with a
// control must lie in that control's range, and the sides from 1 to the largest picture we open.

#include "models/document.h"

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <stdexcept>

namespace lumetra {

// A description that cannot be read; what() is one line naming the problem.
class DocumentFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ImageLoader = std::function<Image(const QString &relativePath)>;
using ImageNamer = std::function<QString(const ImageLayer &layer)>;

// Layers get identifiers 1, 2, 3… in order; nothing is selected and there is no selection.
Document documentFromJson(const QJsonObject &json, const ImageLoader &loadImage);
QJsonObject documentToJson(const Document &document, const ImageNamer &imagePath);

// Reads the file and decodes each distinct picture file once; every failure, a picture that cannot
// be decoded included, throws DocumentFormatError naming the layer.
Document readDocumentFile(const QString &path);
// Writes the description and, beside it, one PNG per image layer ("<name>-layer<id>.png"), each
// file atomically.
void writeDocumentFile(const Document &document, const QString &path);

} // namespace lumetra
