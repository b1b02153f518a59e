#include "files/file_thumbnail.h"

#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "files/file_read.h"
#include "project/project_file.h"
#include "project/project_limits.h"
#include "project/project_preview.h"
#include "project/zip_reader.h"
#include "resources/font_registry.h"

#include <QFile>
#include <QFileInfo>

namespace lumetra {

namespace {

const QString kStoredThumbnail = QStringLiteral("Thumbnails/thumbnail.png");
const QString kMergedPicture = QStringLiteral("mergedimage.png");

const QByteArray kZipSignature("PK\x03\x04");

// Whether the regular file at path starts like a zip archive. Anything else is left for the read
// to refuse: opening a FIFO would block.
bool startsLikeZip(const QString &path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.read(4) == kZipSignature;
}

QByteArray readFile(const QString &path, qint64 maxBytes)
{
    try {
        return readRegularFile(path, maxBytes);
    } catch (const FileReadError &error) {
        throw DecodeError(error.what());
    }
}

Image fitted(const QByteArray &picture, int maxSide)
{
    return Image(displayPictureFromBytes(picture, QSize(maxSide, maxSide)).image);
}

// The stored thumbnail when it is at least as large as asked: its decode is a small fraction of
// the merged picture's. Nothing when it is smaller, missing or damaged.
std::optional<Image> storedThumbnail(const ZipReader &zip, int maxSide)
{
    if (!zip.contains(kStoredThumbnail))
        return std::nullopt;
    try {
        const DisplayPicture stored =
            displayPictureFromBytes(zip.read(kStoredThumbnail, kMaxPictureFileBytes), QSize(maxSide, maxSide));
        if (std::max(stored.fullSize.width(), stored.fullSize.height()) < maxSide)
            return std::nullopt;
        return Image(stored.image);
    } catch (const std::exception &) {
        return std::nullopt; // the merged picture or the layers still say what the project shows
    }
}

Image projectThumbnail(const QString &path, const QByteArray &bytes, int maxSide)
{
    try {
        const ZipReader zip(bytes, kMaxProjectEntries);
        if (std::optional<Image> stored = storedThumbnail(zip, maxSide))
            return *stored;
        if (zip.contains(kMergedPicture))
            return fitted(zip.read(kMergedPicture, kMaxPictureFileBytes), maxSide);
    } catch (const ZipError &error) {
        failProject(QString::fromUtf8(error.what()));
    }
    registerBundledFonts(); // text layers are measured and drawn with the fonts they name
    return renderPreview(readProjectFile(path), maxSide);
}

} // namespace

Image fileThumbnail(const QString &path, int maxSide)
{
    // A file larger than any picture we open is refused before it is read, unless it is a project.
    if (startsLikeZip(path))
        return projectThumbnail(path, readFile(path, kMaxProjectFileBytes), maxSide);
    return fitted(readFile(path, kMaxPictureFileBytes), maxSide);
}

} // namespace lumetra
