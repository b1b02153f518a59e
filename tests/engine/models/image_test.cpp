// An Image made from a QImage nothing else shares (a decoder's frame) converts it in place, to the
// very bytes a conversion into a new buffer gives.

#include "models/image.h"

#include <gtest/gtest.h>
#include <random>

using namespace lumetra;

TEST(Image, AFrameOfItsOwnIsConvertedInPlaceToTheSameBytes)
{
    const struct {
        QImage::Format format;
        bool inPlace;
    } cases[] = {{QImage::Format_ARGB32, true},
                 {QImage::Format_RGB32, true},
                 {QImage::Format_ARGB32_Premultiplied, true},
                 {QImage::Format_RGBA8888, true},
                 {QImage::Format_RGB888, false}};
    for (const auto &c : cases) {
        QImage frame(37, 23, QImage::Format_ARGB32);
        std::mt19937 rng(unsigned(c.format));
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.setPixel(x, y, rng());
        frame = frame.convertToFormat(c.format);
        const Image copied(frame);
        const uchar *before = frame.constBits();
        const Image moved(std::move(frame));
        EXPECT_EQ(moved.qimage().format(), Image::kFormat);
        EXPECT_EQ(moved.rgbaBytes(), copied.rgbaBytes()) << int(c.format);
        if (c.inPlace)
            EXPECT_EQ(moved.constBits(), before) << int(c.format) << " needed a second buffer";
    }
}
