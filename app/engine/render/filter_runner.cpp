#include "render/filter_runner.h"

#include "render/filters/filter_registry.h"
#include "render/filters/fresh_buffer.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

UnknownFilterError::UnknownFilterError(const QString &key)
    : RenderError(QStringLiteral("unknown filter \u201c%1\u201d").arg(key))
{
}

RgbaBuffer runFilterKernel(FilterWork work)
{
    const qsizetype expected = static_cast<qsizetype>(work.width) * work.height * 4;
    if (work.width <= 0 || work.height <= 0 || work.bytes.size() != expected)
        return work.bytes;
    const filters::FilterEntry *filter = filters::findFilter(work.key);
    if (!filter)
        return work.bytes;
    return filter->kernel(std::move(work.bytes), work.width, work.height, work.value);
}

RgbaBuffer filterImage(Image image, const QString &key, double value)
{
    const int width = image.width(), height = image.height();
    if (image.isNull())
        return {};
    const filters::FilterEntry *filter = filters::findFilter(key);
    if (filter && filter->fromSource)
        return filter->fromSource(image.constBits(), image.bytesPerLine(), width, height, value);
    RgbaBuffer bytes = filters::copyPixels(image);
    image = Image();
    return runFilterKernel({std::move(bytes), width, height, key, value});
}

Image filteredImage(Image image, const QString &key, double value)
{
    const filters::FilterEntry *filter = filters::findFilter(key);
    if (!filter || image.isNull())
        return {};
    if (filter->toImage)
        return filter->toImage(image, value);
    const int width = image.width(), height = image.height();
    return filters::adoptPixels(filterImage(std::move(image), key, value), width, height);
}

QFuture<Image> applyFilter(const ImageLayer &layer, const QString &key, const std::optional<QPainterPath> &selection,
                           double value)
{
    // The worker reads the image or makes its own copy of the bytes, on both cores, so that the UI
    // thread does not stall on copying a large picture; the image is immutable and safe to read there.
    // The continuation only builds images from values it owns (a copy of the layer record shares
    // the old pixels), so it may run wherever the worker finishes.
    if (!filters::findFilter(key))
        return QtFuture::makeExceptionalFuture<Image>(std::make_exception_ptr(UnknownFilterError(key)));
    const std::shared_ptr<ImageLayer> before = layer.clone();
    return QtConcurrent::run([before, key, value] { return filteredImage(before->image, key, value); })
        .then([before, selection](const Image &image) {
            if (!selection || image.isNull())
                return image;
            return mergeInside(*before, image, *selection);
        });
}

} // namespace lumetra
