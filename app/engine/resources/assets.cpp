/*
 * Turns an asset name into a path below a folder found from the executable's location. The first
 * lookup is kept for the process, so a folder that appears later goes unnoticed.
 */
#include "resources/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef LUMETRA_INSTALLED_ASSETS
#define LUMETRA_INSTALLED_ASSETS "../share/orvel-lumetra"
#endif

namespace lumetra {

QString assetFolderFor(const QString &programFolder)
{
    const QDir folder(programFolder);
    for (const QString &candidate : {QStringLiteral("assets"), QStringLiteral(LUMETRA_INSTALLED_ASSETS)}) {
        const QString path = QDir::cleanPath(folder.filePath(candidate));
        if (QFileInfo(path).isDir())
            return path;
    }
    return {};
}

QString assetPath(const QString &relative)
{
    // Looked up once: the program does not move while it runs.
    static const QString folder = [] {
        const QString program = QCoreApplication::applicationDirPath();
        const QString found = assetFolderFor(program);
        // With neither folder present the result still points beside the program, at a path that
        // does not exist, rather than being empty.
        return found.isEmpty() ? QDir(program).filePath(QStringLiteral("assets")) : found;
    }();
    QString inside = relative;
    if (inside.startsWith(QLatin1String("assets/")))
        inside = inside.mid(7);
    return QDir(folder).filePath(inside);
}

} // namespace lumetra
