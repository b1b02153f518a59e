#include "project/project_png.h"

#include "codecs/image_encoder.h"

#include <QBuffer>
#include <QImageWriter>

namespace lumetra {

QByteArray encodeProjectPng(const Image &image, int level)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt takes 0–100 for PNG and hands zlib value × 9 / 91; this is the smallest value giving level.
    writer.setCompression((level * 91 + 8) / 9);
    if (!writer.write(image.qimage().convertToFormat(QImage::Format_RGBA8888)))
        throw WriteError("could not encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace lumetra
