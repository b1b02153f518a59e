/*
 * Turns a region mask into a grey PNG encoded in memory first, so an encoding failure throws
 * before anything is written to path.
 */
#include "cli/cli_mask_png.h"

#include "files/atomic_write.h"
#include "codecs/image_encoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace lumetra::cli {

void writeMaskPng(const FillMask &mask, int width, int height, const QString &path)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull())
        throw WriteError("not enough memory for the mask");
    for (int y = 0; y < height; ++y) {
        uchar *row = grey.scanLine(y);
        // Mask rows are packed width bytes apart, while QImage aligns its rows to four bytes: at
        // width 5 they lie 8 apart.
        const std::uint8_t *in = mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = in[x] ? 255 : 0;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(grey))
        throw WriteError("could not encode PNG: " + writer.errorString().toStdString());
    writeFileAtomically(path, bytes);
}

} // namespace lumetra::cli
