#include "cli/cli_document.h"

#include "codecs/image_decoder.h"
#include "codecs/image_types.h"
#include "files/document_json.h"
#include "project/project_file.h"
#include "project/project_notes.h"

#include <cstdio>

#include <QFileInfo>
#include <memory>

namespace lumetra::cli {

namespace {

// A picture as the editor opens it: a document of its size holding it as its one layer.
Document pictureDocument(const QString &path)
{
    const Image image = decodeFile(path);
    Document doc;
    doc.docSize = QSizeF(image.width(), image.height());
    doc.background = std::nullopt;
    doc.layers.push_back(std::make_shared<ImageLayer>(1, image, QFileInfo(path).completeBaseName(), Adjust{}, 1,
                                                      image.width() / 2.0, image.height() / 2.0));
    return doc;
}

} // namespace

Document readDocumentArgument(const QString &path)
{
    if (isImagePath(path))
        return pictureDocument(path);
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
