#include "ui/editor/panels/cover_picture.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {
// The centred part of an image of that size that covers a box of the given proportions.
QRect coveredPart(QSize image, QSize box)
{
    const double scale = std::max(double(box.width()) / image.width(), double(box.height()) / image.height());
    const int w = std::clamp(int(std::round(box.width() / scale)), 1, image.width());
    const int h = std::clamp(int(std::round(box.height() / scale)), 1, image.height());
    return QRect((image.width() - w) / 2, (image.height() - h) / 2, w, h);
}
} // namespace

QImage coverPicture(const QImage &source, QSize box)
{
    if (source.isNull() || box.isEmpty())
        return {};
    QImage work = source;
    // Sampling the whole picture down to twice the covering size first keeps every later pass
    // small; the smooth pass below hides the sampling.
    const double scale = std::max(double(box.width()) / source.width(), double(box.height()) / source.height());
    const QSize thin(int(std::ceil(source.width() * scale * 2)), int(std::ceil(source.height() * scale * 2)));
    if (source.width() > thin.width() * 2 && source.height() > thin.height() * 2)
        work = source.scaled(thin, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return work.copy(coveredPart(work.size(), box))
        .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace lumetra
