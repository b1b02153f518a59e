#pragma once
// The viewer's one-line description of the shown picture.

#include <QSize>
#include <QString>
#include <optional>

namespace lumetra {

// Up to 1 048 576 bytes whole kilobytes ("1024 Ko"), above that megabytes with one decimal
// ("1.5 Mo"); the units stay French in both languages.
QString formatFileSize(qint64 bytes);

// "photo.jpg   ·   4000 × 3000 px   ·   2.3 Mo   ·   3 / 17"; the dimensions only once known.
QString infoLineText(const QString &fileName, std::optional<QSize> dimensions, qint64 fileSize, int index, int count);

} // namespace lumetra
