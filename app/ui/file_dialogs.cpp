#include "ui/file_dialogs.h"

#include "services/file_export.h"
#include "services/image_decoder.h"
#include "services/image_types.h"
#include "services/settings.h"

#include <QFileDialog>

namespace lumetra {

QString openImageFilter()
{
    QStringList patterns;
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QStringList exportFilters() { return {QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)")}; }

std::optional<PickedImage> pickImage(QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, localized("Ouvrir une image", "Open an image"), QString(),
                                                      openImageFilter());
    if (path.isEmpty())
        return std::nullopt;
    return PickedImage{decodeFile(path), path};
}

std::optional<QString> exportDocument(OptColor background, const LayerList &layers, QSizeF size,
                                      const QString &suggestedName, QWidget *parent)
{
    const QString chosen = QFileDialog::getSaveFileName(parent, localized("Enregistrer sous", "Save as"), suggestedName,
                                                        exportFilters().join(QStringLiteral(";;")));
    if (chosen.isEmpty())
        return std::nullopt;
    return exportDocumentTo(background, layers, size, chosen);
}

} // namespace lumetra
