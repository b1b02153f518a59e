// Gaussian blurs: radius 3 (sigma 2) and radius 10 (sigma 2/3 of it), through the shared blur, whose
// edges are transparent beyond the picture.

#include "render/filters/kernels.h"
#include "render/gaussian_blur.h"

#include <QImage>

namespace lumetra::filters {

namespace {

QByteArray blurBytes(QByteArray bytes, int width, int height, double sigma)
{
    // Wraps the bytes without copying; the blur writes back into them.
    QImage buffer(reinterpret_cast<uchar *>(bytes.data()), width, height, width * 4,
                  QImage::Format_RGBA8888_Premultiplied);
    gaussianBlur(buffer, sigma);
    if (buffer.constBits() != reinterpret_cast<const uchar *>(bytes.constData())) // the blur chose to copy
        return QByteArray(reinterpret_cast<const char *>(buffer.constBits()), bytes.size());
    return bytes;
}

// Blurred from where the picture lies into pooled memory: the same pixels as blurring a copy.
Image blurredImage(const Image &image, double sigma)
{
    return Image(blurredCopy(image.qimage(), sigma));
}

} // namespace

Image blurImage(const Image &image, double)
{
    return blurredImage(image, 2.0);
}

Image strongBlurImage(const Image &image, double)
{
    return blurredImage(image, 20.0 / 3);
}

QByteArray blur(QByteArray bytes, int width, int height, double)
{
    return blurBytes(std::move(bytes), width, height, 2.0);
}

QByteArray strongBlur(QByteArray bytes, int width, int height, double)
{
    return blurBytes(std::move(bytes), width, height, 20.0 / 3);
}

} // namespace lumetra::filters
