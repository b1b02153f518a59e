#pragma once
// An application's icon for the apps page: "apps/<identifier>.png" with rounded corners. A missing
// or unreadable icon leaves an empty tile of the same size.

#include <QPixmap>
#include <QString>

namespace lumetra {

QPixmap appIcon(const QString &identifier, int size, qreal ratio, bool dark);

} // namespace lumetra
