#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "codecs/jpeg_header.h"
#include "engine/codecs/jpeg_fixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

const QSize kBound(160, 240);
const QSize kCell(86, 72);

// An APP1 "Exif" block: IFD0 holds the orientation, IFD1 points at the thumbnail, which follows.
// `announced` is the length IFD1 gives it (its real length when 0).
QByteArray exifBlock(int orientation, const QByteArray &thumbnail, bool bigEndian, qsizetype announced = 0)
{
    const auto u16 = [&](int v) {
        return bigEndian ? QByteArray().append(char(v >> 8)).append(char(v)) : QByteArray().append(char(v)).append(char(v >> 8));
    };
    const auto u32 = [&](quint32 v) { return bigEndian ? u16(int(v >> 16)) + u16(int(v & 0xFFFF)) : u16(int(v & 0xFFFF)) + u16(int(v >> 16)); };
    QByteArray tiff = (bigEndian ? QByteArray("MM") : QByteArray("II")) + u16(42) + u32(8);
    tiff += u16(1) + u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0); // IFD0 at 8
    tiff += u32(26);                                                            // IFD1 next, at 26
    tiff += u16(2) + u16(0x0201) + u16(4) + u32(1) + u32(56);                    // the thumbnail at 56
    tiff += u16(0x0202) + u16(4) + u32(1) + u32(quint32(announced ? announced : thumbnail.size()));
    tiff += u32(0);
    EXPECT_EQ(tiff.size(), 56);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff + thumbnail;
    const int length = int(payload.size()) + 2;
    return QByteArray().append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF)) + payload;
}

// The photo, 1600 × 1200 as stored, with the block right after its start-of-image marker.
QByteArray photoWith(const QByteArray &block)
{
    static const QByteArray photo = jpeg(quadrants(QSize(1600, 1200)));
    return photo.left(2) + block + photo.mid(2);
}

} // namespace

TEST(ExifThumbnail, TakenWhenItFillsTheCellTurnedAsThePhotoIs)
{
    struct Case {
        const char *what;
        QSize thumbnail; // as stored, like the photo
        int orientation;
        bool bigEndian;
        QSize cell;
        QSize shown;
    };
    const Case cases[] = {
        {"the usual 160 × 120", {160, 120}, 1, false, kCell, {160, 120}},
        {"on its side, big-endian", {160, 120}, 6, true, kCell, {120, 160}},
        {"mirrored and turned", {160, 120}, 7, false, kCell, {120, 160}},
        {"smaller than the strip's own, still filling the cell", {120, 90}, 1, false, kCell, {120, 90}},
        // Twice the pixels: no larger than the thumbnail decoded from the photo would be.
        {"on a screen of two pixels a point", {160, 120}, 1, false, kCell * 2, {160, 120}},
        {"larger than the strip's own: reduced to it", {320, 240}, 8, false, kCell, {160, 213}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray thumbnail = jpeg(quadrants(c.thumbnail, true));
        const QByteArray bytes = photoWith(exifBlock(c.orientation, thumbnail, c.bigEndian));
        EXPECT_EQ(exifThumbnailJpeg(bytes), thumbnail);
        const DisplayPicture picture = cellThumbnailFromBytes(bytes, kBound, c.cell);
        EXPECT_EQ(picture.fullSize, swapsSides(c.orientation) ? QSize(1200, 1600) : QSize(1600, 1200));
        ASSERT_EQ(picture.image.size(), c.shown);
        const QImage expected = orientedUpright(decodeBytes(thumbnail).qimage(), c.orientation)
                                    .scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(picture.image, expected), 3.0);
        // The photo's own colours are far off: it was not decoded instead.
        EXPECT_GT(meanDifference(picture.image, displayPictureFromBytes(bytes, kBound).image), 100.0);
    }
}

// Refused, the thumbnail is made from the photo as it always was, to the same pixels.
TEST(ExifThumbnail, RefusedWhenTooSmallPaddedOrDamaged)
{
    const QByteArray small = jpeg(quadrants(QSize(80, 60), true));
    const QByteArray padded = jpeg(quadrants(QSize(160, 160), true)); // a square for a 4:3 photo
    const QByteArray usual = jpeg(quadrants(QSize(160, 120), true));
    struct Case {
        const char *what;
        QByteArray block;
        QSize cell;
    };
    const Case cases[] = {
        {"smaller than the cell", exifBlock(1, small, false), kCell},
        {"too small on its side", exifBlock(6, jpeg(quadrants(QSize(96, 72), true)), false), kCell},
        {"too small for two pixels a point", exifBlock(1, jpeg(quadrants(QSize(120, 90), true)), false), kCell * 2},
        {"padded to another shape", exifBlock(1, padded, false), kCell},
        {"cut short inside its block", exifBlock(1, usual.left(usual.size() / 2), false), kCell},
        {"announced longer than its block", exifBlock(1, usual.left(usual.size() / 2), false, usual.size()), kCell},
        {"its scan cut, its end marker kept", exifBlock(1, usual.left(usual.size() * 2 / 3) + QByteArray("\xFF\xD9", 2), false), kCell},
        {"not a JPEG", exifBlock(1, QByteArray(600, 'x'), false), kCell},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = photoWith(c.block);
        const DisplayPicture picture = cellThumbnailFromBytes(bytes, kBound, c.cell);
        const DisplayPicture fromPhoto = displayPictureFromBytes(bytes, kBound);
        EXPECT_EQ(picture.fullSize, fromPhoto.fullSize);
        EXPECT_EQ(picture.image, fromPhoto.image);
    }
}

// A photo the viewer cannot show stays broken in the strip, whatever its thumbnail.
TEST(ExifThumbnail, APhotoThatCannotBeShownIsNotRescuedByItsThumbnail)
{
    const QByteArray bytes = photoWith(exifBlock(1, jpeg(quadrants(QSize(160, 120), true)), false));
    EXPECT_THROW(cellThumbnailFromBytes(bytes.left(bytes.size() * 3 / 4), kBound, kCell), DecodeError);
    // The header announces more than 16384 pixels a side.
    QByteArray huge = bytes;
    const qsizetype sof = huge.lastIndexOf(QByteArray("\xFF\xC0", 2)); // the photo's, after its thumbnail's
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0x50); // height 0x50xx
    EXPECT_THROW(cellThumbnailFromBytes(huge, kBound, kCell), DecodeError);
}
