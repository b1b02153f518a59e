#pragma once
// What a JPEG file's header says about how to show it: the EXIF orientation and the embedded ICC
// colour profile. Read from the marker segments only, without decoding the scan.

#include <QByteArray>
#include <QImage>

namespace lumetra {

struct JpegHeader {
    int orientation = 1; // EXIF orientation 1..8; 1 (upright) when absent or invalid
    QByteArray iccProfile; // the APP2 chunks joined in order; empty when absent or incomplete
};

bool looksLikeJpeg(const QByteArray &bytes);

// The orientation tag of the first directory of EXIF data (a TIFF structure, as other formats
// carry it too); 0 when there is none.
int exifOrientationOfTiff(const uchar *tiff, qsizetype size);
JpegHeader readJpegHeader(const QByteArray &bytes);
// The small JPEG that the EXIF data's second directory carries (JPEGInterchangeFormat and its
// length); empty when there is none or it runs past its block. Its bytes are not checked.
QByteArray exifThumbnailJpeg(const QByteArray &bytes);

// Orientations 5 to 8 store the picture on its side.
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
// The stored picture turned and mirrored upright as the orientation asks.
QImage orientedUpright(const QImage &stored, int orientation);

} // namespace lumetra
