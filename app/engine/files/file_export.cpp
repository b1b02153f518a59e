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

EncodedImage encodeRendered(OptColor background, const LayerList &layers, QSizeF size, ExportFormat format,
                            WorkProgress *progress)
{
    const bool jpeg = format == ExportFormat::jpeg;
    // A document that cannot be rendered throws RenderError, which names its size.
    const Image rendered = renderToImage(jpeg ? OptColor(background.value_or(0xFFFFFFFF)) : background, layers, size);
    // In rows: the rendering as many as the picture has, the encoding as many again, one for the write.
    const int rows = rendered.height();
    if (progress) {
        progress->setTotal(2 * qint64(rows) + 1);
        progress->advance(rows);
    }
    // The encoders without bands count once, at their end.
    const auto whole = [&](QByteArray bytes) {
        if (progress)
            progress->advance(rows);
        return EncodedImage(std::move(bytes));
    };
    switch (format) {
    case ExportFormat::jpeg:
        return encodeJpegPooled(rendered, kJpegQuality, progress);
    case ExportFormat::webp:
        return whole(encodeWebp(rendered));
    case ExportFormat::avif:
        return whole(encodeAvif(rendered));
    case ExportFormat::jxl:
        return whole(encodeJxl(rendered));
    case ExportFormat::png:
        break;
    }
    return EncodedImage(encodePng(rendered, progress));
}

} // namespace

QByteArray encodeDocument(OptColor background, const LayerList &layers, QSizeF size, ExportFormat format)
{
    return encodeRendered(background, layers, size, format, nullptr).toByteArray();
}

QString exportDocumentTo(OptColor background, const LayerList &layers, QSizeF size, const QString &path,
                         WorkProgress *progress)
{
    const ExportTarget target = exportTargetFor(path);
    // Written from where the encoder left the bytes.
    writeFileAtomically(target.path, encodeRendered(background, layers, size, target.format, progress).bytes());
    if (progress)
        progress->advance(1);
    return target.path;
}

} // namespace lumetra
