#pragma once
// The native open and save dialogs of the editor's file flows. Cancelling gives none; a picture
// that cannot be decoded, a failed render or a failed write throws to the caller, which decides
// what the user sees.

#include "models/color.h"
#include "models/image.h"
#include "models/layers.h"

#include <QSizeF>
#include <QString>
#include <optional>

class QWidget;

namespace lumetra {

struct PickedImage {
    Image image;
    QString path;
};

// The name filters of the two dialogs, in the order shown.
QString openImageFilter();  // "Images (*.png *.jpg …)"
QStringList exportFilters(); // "PNG (*.png)", "JPEG (*.jpg *.jpeg)"

// Asks for one picture and decodes it (DecodeError when it cannot be opened).
std::optional<PickedImage> pickImage(QWidget *parent = nullptr);

// Asks where to save, proposing suggestedName, then renders and writes the document there: PNG, or
// JPEG for a .jpg/.jpeg name. Gives the path written (".png" appended to a name without extension).
std::optional<QString> exportDocument(OptColor background, const LayerList &layers, QSizeF size,
                                      const QString &suggestedName, QWidget *parent = nullptr);

} // namespace lumetra
