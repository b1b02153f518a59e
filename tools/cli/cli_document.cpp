#include "cli/cli_document.h"

#include "files/document_json.h"
#include "project/project_file.h"

namespace lumetra::cli {

Document readDocumentArgument(const QString &path)
{
    return isProjectPath(path) ? readProjectFile(path) : readDocumentFile(path);
}

} // namespace lumetra::cli
