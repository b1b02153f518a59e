#pragma once
// Project files made by hand in the tests, the way other writers (or attackers) make them.

#include "project/zip_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <utility>
#include <vector>

namespace lumetra::test {

using ZipEntries = std::vector<std::pair<QString, QByteArray>>;

inline QByteArray zipOf(const ZipEntries &entries, ZipWriter::Method method = ZipWriter::Method::deflate)
{
    ZipWriter zip;
    for (const auto &[name, bytes] : entries)
        zip.add(name, bytes, name == QLatin1String("mimetype") ? ZipWriter::Method::stored : method);
    QByteArray out;
    for (const QByteArray &chunk : zip.finish())
        out += chunk;
    return out;
}

inline QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

inline QByteArray solidPng(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(color);
    return pngOf(image);
}

// The stack of a file with one stack of these layer elements, mimetype and stack.xml first.
inline ZipEntries oraEntries(const QByteArray &layers, int w = 8, int h = 6, const QByteArray &imageAttributes = {})
{
    return {{QStringLiteral("mimetype"), "image/openraster"},
            {QStringLiteral("stack.xml"),
             "<?xml version='1.0' encoding='UTF-8'?>\n<image version=\"0.0.3\" w=\"" + QByteArray::number(w) +
                 "\" h=\"" + QByteArray::number(h) + "\" " + imageAttributes + "><stack>" + layers +
                 "</stack></image>"}};
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace lumetra::test
