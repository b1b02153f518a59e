#include "cli/cli_document.h"

#include "codecs/image_decoder.h"
#include "codecs/image_types.h"
#include "files/document_json.h"
#include "project/project_file.h"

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
    if (isProjectPath(path))
        return readProjectFile(path);
    if (isImagePath(path))
        return pictureDocument(path);
    return readDocumentFile(path);
}

} // namespace lumetra::cli
