#include "cli/cli_document.h"

#include "files/document_json.h"
#include "project/project_file.h"
#include "project/project_notes.h"

#include <cstdio>

namespace lumetra::cli {

Document readDocumentArgument(const QString &path)
{
    if (!isProjectPath(path))
        return readDocumentFile(path);
    ProjectReadNotes notes;
    Document document = readProjectFile(path, nullptr, &notes);
    // What another editor's file lost on the way in, as the editor tells it; the output stays ours.
    if (const QString message = projectNotesMessage(notes); !message.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return document;
}

} // namespace lumetra::cli
