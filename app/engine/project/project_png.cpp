#include "project/project_png.h"

#include "codecs/image_encoder.h"

#include <QBuffer>
#include <QImageWriter>

namespace lumetra {

namespace {

// Refuses every write once stop is set: the PNG encoder gives up at its next row of output.
class StoppableBuffer : public QBuffer {
public:
    StoppableBuffer(QByteArray *bytes, const std::atomic<bool> *stop) : QBuffer(bytes), m_stop(stop) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    const std::atomic<bool> *m_stop;
};

} // namespace

QByteArray encodeProjectPng(const Image &image, int level, const std::atomic<bool> *stop)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    QByteArray bytes;
    StoppableBuffer buffer(&bytes, stop);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt takes 0–100 for PNG and hands zlib value × 9 / 91; this is the smallest value giving level.
    writer.setCompression((level * 91 + 8) / 9);
    if (!writer.write(image.qimage().convertToFormat(QImage::Format_RGBA8888)))
        throw WriteError(stop && stop->load() ? std::string("the write was called off")
                                              : "could not encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace lumetra
