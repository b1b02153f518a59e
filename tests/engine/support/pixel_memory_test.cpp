#include "support/pixel_memory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lumetra;

// A big image's pixels go back to the pool with its last copy and serve the next image of the
// same size; the pool lets them go on request.
TEST(PixelMemory, BigBuffersAreReusedThenReleased)
{
    releaseIdlePixelMemory();
    const uchar *first = nullptr;
    {
        QImage image = pooledImage(1200, 900, QImage::Format_RGBA8888_Premultiplied);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.bytesPerLine(), 1200 * 4);
        first = image.constBits();
        image.fill(Qt::red);
        const QImage copy = image; // shares the pixels: nothing goes back yet
        image = QImage();
        EXPECT_EQ(idlePixelMemory(), 0u);
        EXPECT_EQ(copy.pixelColor(1199, 899), QColor(Qt::red));
    }
    EXPECT_GE(idlePixelMemory(), size_t(1200) * 900 * 4);
    {
        // A nearby size shares the rounded block.
        const QImage again = pooledImage(1199, 900, QImage::Format_RGBA8888_Premultiplied);
        EXPECT_EQ(again.constBits(), first);
        EXPECT_EQ(idlePixelMemory(), 0u);
    }
    releaseIdlePixelMemory();
    EXPECT_EQ(idlePixelMemory(), 0u);
}

// A screen-sized picture below the size big images are pooled from still goes back to the pool
// and serves the next one: a viewer makes one per picture shown.
TEST(PixelMemory, ScreenSizedPicturesAreReused)
{
    releaseIdlePixelMemory();
    const uchar *first = nullptr;
    {
        const QImage shown = pooledScreenImage(1199, 800, QImage::Format_RGB32); // under 4 MB
        ASSERT_FALSE(shown.isNull());
        first = shown.constBits();
    }
    EXPECT_GE(idlePixelMemory(), size_t(1199) * 800 * 4);
    const QImage next = pooledScreenImage(1200, 799, QImage::Format_RGB32);
    EXPECT_EQ(next.constBits(), first);
    releaseIdlePixelMemory();
}

TEST(PixelMemory, SmallOddOrImpossibleSizes)
{
    // Alpha8 rows are padded to 32 bits, as QImage pads its own.
    const QImage mask = pooledImage(5, 3, QImage::Format_Alpha8);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.bytesPerLine(), 8);
    for (const auto &[w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{1 << 30, 1 << 30}})
        EXPECT_TRUE(pooledImage(w, h, QImage::Format_RGBA8888).isNull()) << w << "x" << h;
    EXPECT_TRUE(pooledImage(4, 4, QImage::Format_Invalid).isNull());

    PixelMemory block(3 << 20);
    ASSERT_NE(block.data(), nullptr);
    std::memset(block.data(), 7, 3 << 20);
    PixelMemory moved = std::move(block);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(static_cast<const uchar *>(moved.data())[(3 << 20) - 1], 7);
}
