/*
 * Shrinks a picture with its proportions kept; a null picture or an invalid bound also yields a
 * null image.
 */
#include "ui/viewer/screen_copy.h"

namespace lumetra {

QImage screenCopy(const QImage &picture, QSize bound)
{
    if (picture.isNull() || !bound.isValid() || (picture.width() <= bound.width() && picture.height() <= bound.height()))
        return {};
    return picture.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace lumetra
