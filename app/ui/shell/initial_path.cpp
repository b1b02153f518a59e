#include "ui/shell/initial_path.h"

#include "codecs/image_types.h"
#include "project/project_file.h"

#include <QFileInfo>

namespace lumetra {

std::optional<QString> chooseInitialPath(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        if (!argument.isEmpty() && (isImagePath(argument) || isProjectPath(argument)) && QFileInfo(argument).isFile())
            return argument;
    return std::nullopt;
}

} // namespace lumetra
