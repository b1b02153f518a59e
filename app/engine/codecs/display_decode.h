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

// A thumbnail fitted inside bound that fills a cell of `cell` device pixels, cropped: a JPEG's
// embedded EXIF thumbnail when it is whole, has the photo's shape and is at least what the cell
// shows of it (never more than the fitted size is asked), otherwise decodeForDisplay's picture.
DisplayPicture decodeCellThumbnail(const QString &path, QSize bound, QSize cell);
DisplayPicture cellThumbnailFromBytes(const QByteArray &bytes, QSize bound, QSize cell);

// The size a picture of fullSize is shown at inside bound: fitted, never enlarged, at least 1 × 1.
QSize displaySizeWithin(QSize fullSize, QSize bound);

} // namespace lumetra
