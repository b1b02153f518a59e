/*
 * Runs a table of path strings through isImagePath and compares each verdict with the expected
 * one; the paths are plain text, and no files are created for them.
 */
#include "codecs/image_types.h"

#include <gtest/gtest.h>

using lumetra::isImagePath;

TEST(ImageTypes, ExtensionDecidesWhatIsAnImage)
{
    struct Case {
        const char *path;
        bool image;
    };
    // Only the text after the last dot of the file name counts, in either case: "raw.dng.txt" is
    // refused for its txt, and the dot in "my.pictures" belongs to a folder, whichever separator
    // follows.
    const Case cases[] = {
        {"photo.JPG", true},
        {"a.b.png", true},
        {"x.Ico", true},
        {"/home/u/pics/cat.webp", true},
        {"C:\\Users\\u\\scan.jpeg", true},
        {"photo.tiff", true},
        {"IMG_0001.HEIC", true},
        {"a.hif", true},
        {"x.AVIF", true},
        {"scan.TIF", true},
        {"p.jxl", true},
        {"DSC_1.NEF", true},
        {"r.Cr3", true},
        {"raw.dng.txt", false},
        {"photo.psd", false},
        {"png", false},
        {"archive.png.zip", false},
        {"C:\\my.pictures\\readme", false},
        {"/my.pictures/readme", false},
        {"trailingdot.", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isImagePath(QString::fromUtf8(c.path)), c.image) << c.path;
}
