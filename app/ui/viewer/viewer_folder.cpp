/*
 * Scans the opened path's folder, keeps the image files in a fixed order and finds the opened one
 * among them, so that the result has at least one path and an index inside the list.
 */
#include "ui/viewer/viewer_folder.h"

#include "codecs/image_types.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lumetra {

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(a).compare(QDir::fromNativeSeparators(b), Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

FolderListing listFolder(const QString &path)
{
    FolderListing out;
    const QDir folder = QFileInfo(path).absoluteDir();
    if (folder.exists()) {
        // The filter follows links, so a link counts as what it points to.
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        // Lower-cased once per file rather than in each comparison; b.png thus sorts before C.png.
        QList<QPair<QString, QString>> keyed; // lower-cased path, path
        for (const QFileInfo &entry : entries) {
            const QString full = entry.absoluteFilePath();
            if (isImagePath(full))
                keyed.append({full.toLower(), full});
        }
        // QString's < compares UTF-16 code units.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
        for (const auto &entry : keyed)
            out.files.append(entry.second);
    }
    if (out.files.isEmpty()) {
        out.files = {path};
        return out;
    }
    // The entries are absolute, so the opened path must be too before they are compared. Without a
    // match the index stays 0.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < out.files.size(); ++i) {
        if (samePath(out.files[i], wanted)) {
            out.index = i;
            break;
        }
    }
    return out;
}

} // namespace lumetra
