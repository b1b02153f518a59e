#include "project/other_pictures.h"

#include "codecs/image_decoder.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lumetra {

namespace {

bool isSvg(const QString &path, const QByteArray &bytes)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) || bytes.trimmed().startsWith("<svg");
}

// Drawn at the size the drawing gives itself; null when it is not a drawing we can render.
Image renderSvg(const QByteArray &bytes)
{
    QSvgRenderer renderer(bytes);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return {};
    QImage pixels = Image::newPixels(size.width(), size.height());
    if (pixels.isNull())
        return {};
    QPainter painter(&pixels);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return Image(pixels);
}

} // namespace

bool isPngPath(const QString &path) { return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }

QHash<QString, Image> readOtherPictures(const ZipReader &zip, const QStringList &paths)
{
    QHash<QString, Image> pictures;
    for (const QString &path : paths) {
        try {
            const QByteArray bytes = zip.read(path, kMaxPictureFileBytes);
            const Image image = isSvg(path, bytes) ? renderSvg(bytes) : decodeStoredPixels(bytes);
            if (!image.isNull())
                pictures.insert(path, image);
        } catch (const std::exception &) {
            // Left out: its layer is skipped and named to the user.
        }
    }
    return pictures;
}

} // namespace lumetra
