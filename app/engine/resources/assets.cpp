#include "resources/assets.h"

#include <QCoreApplication>
#include <QDir>

namespace lumetra {

QString assetPath(const QString &relative)
{
    QString inside = relative;
    if (inside.startsWith(QLatin1String("assets/")))
        inside = inside.mid(7);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/") + inside);
}

} // namespace lumetra
