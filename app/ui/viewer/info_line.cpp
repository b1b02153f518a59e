/*
 * Formats a file size and joins it with the name, dimensions and position into one line.
 */
#include "ui/viewer/info_line.h"

namespace lumetra {

QString formatFileSize(qint64 bytes)
{
    // Integer rounding, halves up, so the text never depends on floating-point ties.
    if (bytes <= 1048576)
        return QString::number((bytes + 512) / 1024) + QStringLiteral(" Ko");
    // Counts tenths of a megabyte, with half a unit added before dividing: 1572864 bytes give 15,
    // shown as "1.5 Mo".
    const qint64 tenths = (bytes * 10 + 524288) / 1048576;
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) + QStringLiteral(" Mo");
}

QString infoLineText(const QString &fileName, std::optional<QSize> dimensions, qint64 fileSize, int index, int count)
{
    const QString dot = QStringLiteral("   ·   ");
    QString text = fileName + dot;
    if (dimensions)
        text += QString::number(dimensions->width()) + QStringLiteral(" × ") + QString::number(dimensions->height()) +
                QStringLiteral(" px") + dot;
    // The index counts from zero, so 2 of 17 reads "3 / 17".
    return text + formatFileSize(fileSize) + dot + QString::number(index + 1) + QStringLiteral(" / ") + QString::number(count);
}

} // namespace lumetra
