#pragma once
// A copy of a big picture reduced for drawing on screen, made on a worker once the picture shows.

#include <QImage>
#include <QSize>

namespace lumetra {

// The picture scaled smoothly to fit bound, in the screen's pixel format; a null image when the
// picture already fits. Drawing this copy costs a few milliseconds where drawing the whole
// picture filtered costs several times more, and it does not alias.
QImage screenCopy(const QImage &picture, QSize bound);

} // namespace lumetra
