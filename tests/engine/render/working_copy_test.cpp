#include "render/working_copy.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace lumetra;

// Large enough to be copied on several threads, in formats whose rows are padded (3 bytes per
// pixel) or indexed (the colour table must come along), and one pixel.
TEST(WorkingCopy, IsAnEqualImageOfItsOwn)
{
    struct Case {
        int w, h;
        QImage::Format format;
    };
    for (const Case c : {Case{701, 509, QImage::Format_RGB888}, Case{900, 400, QImage::Format_RGBA8888_Premultiplied},
                         Case{613, 700, QImage::Format_Indexed8}, Case{1, 1, QImage::Format_RGBA8888_Premultiplied}}) {
        QImage source(c.w, c.h, c.format);
        if (c.format == QImage::Format_Indexed8)
            source.setColorTable({qRgb(0, 0, 0), qRgb(200, 10, 30), qRgb(5, 250, 100)});
        for (int y = 0; y < c.h; ++y) {
            uchar *row = source.scanLine(y);
            for (qsizetype i = 0; i < source.bytesPerLine(); ++i)
                row[i] = uchar(c.format == QImage::Format_Indexed8 ? (y + i) % 3 : (y * 7 + i * 13) % 256);
        }
        const QImage copy = workingCopy(source);
        EXPECT_EQ(copy, source) << c.w << " x " << c.h;
        EXPECT_NE(copy.constBits(), source.constBits());
    }
    EXPECT_TRUE(workingCopy(QImage()).isNull());
}
