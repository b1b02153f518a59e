#pragma once
// The pictures of the folder the viewer opened in, in the order the user steps through them.

#include <QString>
#include <QStringList>

namespace lumetra {

struct FolderListing {
    QStringList files; // never empty
    int index = 0;     // position of the opened path, or 0
};

// Lists the image files beside path (not recursively), sorted case-insensitively by full path.
// A missing folder, or one without pictures, gives the path alone.
FolderListing listFolder(const QString &path);

// Path equality of the platform: on Windows letters match regardless of case and both
// separators are equal.
bool samePath(const QString &a, const QString &b);

} // namespace lumetra
