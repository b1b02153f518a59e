#include "cli/cli_document.h"

#include "services/document_json.h"
#include "services/project/project_file.h"

namespace lumetra::cli {

Document readDocumentArgument(const QString &path)
{
    return isProjectPath(path) ? readProjectFile(path) : readDocumentFile(path);
}

} // namespace lumetra::cli
