#pragma once
// Encoding rendered images into PNG and JPEG (the newer formats are in web_encoders.h).

#include "models/image.h"
#include "support/pixel_memory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <stdexcept>
#include <utility>

namespace lumetra {

// An image that could not be encoded or a file that could not be written; what() names the problem.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kJpegQuality = 92;

// An encoded picture, held either in a byte array or in pooled memory, so that it can be written
// out where it lies.
class EncodedImage {
public:
    explicit EncodedImage(QByteArray bytes) : m_array(std::move(bytes)), m_size(m_array.size()) {}
    EncodedImage(PixelMemory memory, qsizetype size) : m_memory(std::move(memory)), m_size(size) {}

    QByteArrayView bytes() const
    {
        return {m_memory.data() ? static_cast<const char *>(m_memory.data()) : m_array.constData(), m_size};
    }
    // The bytes as a byte array of their own (a copy when they lie in pooled memory).
    QByteArray toByteArray() const { return m_memory.data() ? bytes().toByteArray() : m_array; }

private:
    QByteArray m_array;
    PixelMemory m_memory;
    qsizetype m_size = 0;
};

class WorkProgress;

// PNG, 8 bits per channel with alpha. progress, when given, advances by the picture's height in
// all, band by band.
QByteArray encodePng(const Image &image, WorkProgress *progress = nullptr);

// Baseline JPEG with a JFIF header and no chroma subsampling (4:4:4), built from the image's RGBA
// bytes as they are stored (premultiplied); alpha is dropped.
QByteArray encodeJpeg(const Image &image, int quality = kJpegQuality);

// The same JPEG encoded into pooled memory: no fresh worst-case buffer per picture and no copy to
// the exact size; what the exporter writes. progress as for encodePng.
EncodedImage encodeJpegPooled(const Image &image, int quality = kJpegQuality, WorkProgress *progress = nullptr);

} // namespace lumetra
