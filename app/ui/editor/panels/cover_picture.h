#pragma once
// A picture scaled to cover a box (keeping its proportions, the overflow cut evenly on both sides),
// as previews and thumbnails show it. Large pictures are first thinned by sampling so that a
// 16000-pixel photo costs about as much as a small one.

#include <QImage>
#include <QSize>

namespace lumetra {

// The covering picture, exactly box in size, premultiplied ARGB32 (the screen's format). Null when
// the source or the box is empty.
QImage coverPicture(const QImage &source, QSize box);

} // namespace lumetra
