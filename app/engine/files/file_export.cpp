#include "files/file_export.h"

#include "render/renderer.h"
#include "files/atomic_write.h"
#include "codecs/image_encoder.h"
#include "codecs/web_encoders.h"

#include <QFileInfo>

namespace lumetra {

ExportTarget exportTargetFor(const QString &chosenPath)
{
    ExportTarget target{chosenPath, ExportFormat::png};
    // The extension is judged on the file name only: dots in folder names do not count.
    const QString name = QFileInfo(chosenPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        target.path += QStringLiteral(".png");
        return target;
    }
    const QString extension = name.mid(dot).toLower();
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        target.format = ExportFormat::jpeg;
    else if (extension == QLatin1String(".webp"))
        target.format = ExportFormat::webp;
    else if (extension == QLatin1String(".avif"))
        target.format = ExportFormat::avif;
    else if (extension == QLatin1String(".jxl"))
        target.format = ExportFormat::jxl;
    return target;
}

namespace {

EncodedImage encodeRendered(OptColor background, const LayerList &layers, QSizeF size, ExportFormat format)
{
    const bool jpeg = format == ExportFormat::jpeg;
    // A document that cannot be rendered throws RenderError, which names its size.
    const Image rendered = renderToImage(jpeg ? OptColor(background.value_or(0xFFFFFFFF)) : background, layers, size);
    switch (format) {
    case ExportFormat::jpeg:
        return encodeJpegPooled(rendered);
    case ExportFormat::webp:
        return EncodedImage(encodeWebp(rendered));
    case ExportFormat::avif:
        return EncodedImage(encodeAvif(rendered));
    case ExportFormat::jxl:
        return EncodedImage(encodeJxl(rendered));
    case ExportFormat::png:
        break;
    }
    return EncodedImage(encodePng(rendered));
}

} // namespace

QByteArray encodeDocument(OptColor background, const LayerList &layers, QSizeF size, ExportFormat format)
{
    return encodeRendered(background, layers, size, format).toByteArray();
}

QString exportDocumentTo(OptColor background, const LayerList &layers, QSizeF size, const QString &path)
{
    const ExportTarget target = exportTargetFor(path);
    // Written from where the encoder left the bytes.
    writeFileAtomically(target.path, encodeRendered(background, layers, size, target.format).bytes());
    return target.path;
}

} // namespace lumetra
