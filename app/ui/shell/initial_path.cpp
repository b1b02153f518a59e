/*
 * Sorts the command line with one shared test, so the file opened at start never appears again
 * among the later ones.
 */
#include "ui/shell/initial_path.h"

#include "codecs/image_types.h"
#include "project/project_file.h"

#include <QFileInfo>

namespace lumetra {

namespace {

// Project files pass as well as pictures; a folder named like a picture does not.
bool opensAtStart(const QString &argument)
{
    return !argument.isEmpty() && (isImagePath(argument) || isProjectPath(argument)) && QFileInfo(argument).isFile();
}

} // namespace

std::optional<QString> chooseInitialPath(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        if (opensAtStart(argument))
            return argument;
    return std::nullopt;
}

// For "a.png", "-x", "b.png", with both pictures on disk, the result is "b.png".
QStringList pathsAfterInitial(const QStringList &arguments)
{
    QStringList later;
    bool initialSeen = false;
    for (const QString &argument : arguments)
        if (opensAtStart(argument)) {
            if (initialSeen)
                later << argument;
            initialSeen = true;
        }
    return later;
}

} // namespace lumetra
