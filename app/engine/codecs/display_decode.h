#pragma once
// Pictures decoded for the screen rather than for editing: no larger than the bound they are shown
// in. A JPEG is decoded straight at a reduced scale (1/8 to 7/8), which skips most of the work of a
// full decode; a camera raw file shows its embedded preview (at the developed picture's full size,
// so the view asks for the developed picture only when zoomed in); other formats are decoded whole
// and reduced. The editor keeps using decodeFile.

#include <QImage>
#include <QSize>
#include <QString>

namespace lumetra {

struct DisplayPicture {
    QImage image;  // upright, sRGB, in a format the screen draws as is; fits the bound
    QSize fullSize; // the upright size of the whole picture

    bool isWhole() const { return image.size() == fullSize; }
};

// The picture fitted inside bound (never enlarged). An invalid bound gives the whole picture.
// Throws DecodeError like decodeFile.
DisplayPicture decodeForDisplay(const QString &path, QSize bound);
DisplayPicture displayPictureFromBytes(const QByteArray &bytes, QSize bound);

// The size a picture of fullSize is shown at inside bound: fitted, never enlarged, at least 1 × 1.
QSize displaySizeWithin(QSize fullSize, QSize bound);

} // namespace lumetra
