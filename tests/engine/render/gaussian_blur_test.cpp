#include "render/gaussian_blur.h"

#include "models/image.h"
#include "render/recursive_gaussian_avx2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace lumetra;

namespace {

// Exact separable convolution with the normalised sampled Gaussian, zero beyond the edges, in
// doubles: channel values of a w × h × c image.
std::vector<double> referenceBlur(const std::vector<double> &src, int w, int h, int c, double sigma)
{
    const int radius = int(std::ceil(6 * sigma)) + 1;
    std::vector<double> k(size_t(radius) + 1);
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
        k[size_t(i)] = std::exp(-double(i) * i / (2 * sigma * sigma));
        sum += i ? 2 * k[size_t(i)] : k[0];
    }
    for (double &v : k)
        v /= sum;
    std::vector<double> mid(src.size(), 0.0), out(src.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int d = -radius; d <= radius; ++d)
                if (x + d >= 0 && x + d < w)
                    for (int ch = 0; ch < c; ++ch)
                        mid[size_t((y * w + x) * c + ch)] +=
                            k[size_t(std::abs(d))] * src[size_t((y * w + x + d) * c + ch)];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int d = -radius; d <= radius; ++d)
                if (y + d >= 0 && y + d < h)
                    for (int ch = 0; ch < c; ++ch)
                        out[size_t((y * w + x) * c + ch)] +=
                            k[size_t(std::abs(d))] * mid[size_t(((y + d) * w + x) * c + ch)];
    return out;
}

// Random premultiplied pixels with a hard-edged opaque block (sharp steps test the kernel's tails).
QImage testPicture(int w, int h, unsigned seed)
{
    QImage image(w, h, Image::kFormat);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar *p = image.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            const bool block = x > w / 3 && x < 2 * w / 3 && y > h / 4 && y < h / 2;
            const int a = block ? 255 : int(rng() % 256);
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = uchar(block ? 255 : rng() % (a + 1));
            p[3] = uchar(a);
        }
    }
    return image;
}

int maxDifference(const QImage &blurred, const std::vector<double> &expected, int c)
{
    int worst = 0;
    for (int y = 0; y < blurred.height(); ++y)
        for (int i = 0; i < blurred.width() * c; ++i) {
            const double want = expected[size_t(y * blurred.width() * c + i)];
            worst = std::max(worst, int(std::ceil(std::abs(blurred.constScanLine(y)[i] - want) - 1e-9)));
        }
    return worst;
}

std::vector<double> channels(const QImage &image, int c)
{
    std::vector<double> v;
    for (int y = 0; y < image.height(); ++y)
        for (int i = 0; i < image.width() * c; ++i)
            v.push_back(image.constScanLine(y)[i]);
    return v;
}

// Runs check with the recursive blur's fastest loops for this processor, then with its portable
// ones (as on a processor without AVX2).
void withEachLoops(const std::function<void()> &check)
{
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable ? "portable loops" : "fastest loops");
        allowRecursiveAvx2(!portable);
        check();
    }
    allowRecursiveAvx2(true);
}

} // namespace

// Every sigma from the smallest to the largest the editor uses, on both the short-kernel and the
// recursive side of the switch, stays within one step of 1/255 of the exact blur (edges included),
// with the processor's fastest loops and with the portable ones.
TEST(GaussianBlur, MatchesTrueGaussianWithinOneLevel)
{
    withEachLoops([] {
        struct Case {
            double sigma;
            int w, h;
        };
        // Pictures smaller than the kernel (one pixel, one row, one column) read nothing beyond their
        // edges. The large cases are shared between threads: the short kernel's bands of rows, the
        // recursive blur's column strips (the last one partial).
        for (const Case c : {Case{0.5, 23, 17}, Case{0.99, 30, 20}, Case{1.0, 30, 20}, Case{2.0, 30, 20},
                             Case{3.7, 41, 29}, Case{10, 90, 70}, Case{30, 120, 64}, Case{60, 160, 90},
                             Case{0.8, 1, 1}, Case{0.8, 1, 9}, Case{0.8, 9, 1}, Case{0.9, 3, 2}, Case{2, 1, 1},
                             Case{2, 9, 1}, Case{12, 3, 2}, Case{0.8, 1000, 600}, Case{3, 700, 420},
                             Case{5.9, 400, 340}, Case{6, 400, 340}}) {
            const QImage source = testPicture(c.w, c.h, unsigned(c.sigma * 100));
            const auto expected = referenceBlur(channels(source, 4), c.w, c.h, 4, c.sigma);
            QImage blurred = source;
            gaussianBlur(blurred, c.sigma);
            EXPECT_LE(maxDifference(blurred, expected, 4), 1) << "sigma " << c.sigma;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const uchar *p = blurred.constScanLine(y) + x * 4;
                    ASSERT_TRUE(p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3]) << "not premultiplied";
                }
        }
    });
}

// An opaque buffer fades at its border: beyond the edge is transparent, not a copy of the edge.
TEST(GaussianBlur, EdgesAreTransparent)
{
    QImage image(80, 80, Image::kFormat);
    image.fill(Qt::white);
    gaussianBlur(image, 6);
    EXPECT_NEAR(qAlpha(image.pixel(40, 40)), 255, 1);
    // At the edge half the kernel (plus half its centre tap, 1/(√(2π)·6)) covers the buffer.
    const double edge = 0.5 + 0.5 / (std::sqrt(2 * M_PI) * 6);
    EXPECT_NEAR(qAlpha(image.pixel(0, 40)), 255 * edge, 1);
    EXPECT_NEAR(qAlpha(image.pixel(0, 0)), 255 * edge * edge, 1);
    const QRgb c = image.pixel(0, 0);
    EXPECT_EQ(qRed(c), qAlpha(c)); // still white once un-premultiplied
}

// A blurred copy is the picture blurred in place, on both sides of the switch, and leaves the
// picture as it was.
TEST(GaussianBlur, BlurredCopyMatchesTheBlurInPlace)
{
    const QImage source = testPicture(300, 200, 11);
    for (double sigma : {0.0, 2.0, 8.0}) {
        QImage inPlace = source.copy();
        gaussianBlur(inPlace, sigma);
        const QImage copy = blurredCopy(source, sigma);
        EXPECT_EQ(copy, inPlace) << "sigma " << sigma;
        EXPECT_EQ(source, testPicture(300, 200, 11));
    }
}

TEST(GaussianBlur, NonPositiveSigmaChangesNothing)
{
    const QImage source = testPicture(20, 10, 3);
    for (double sigma : {0.0, -2.0}) {
        QImage image = source;
        gaussianBlur(image, sigma);
        EXPECT_EQ(image, source);
    }
}

TEST(GaussianBlur, MaskMatchesTrueGaussian)
{
    // Wide enough for whole column strips of the recursive blur and a partial one; a hard-edged
    // block beside random coverage, so that no two rows are alike.
    QImage mask(157, 53, QImage::Format_Alpha8);
    mask.fill(0);
    std::mt19937 rng(5);
    for (int y = 8; y < 40; ++y)
        for (int x = 5; x < 140; ++x)
            mask.scanLine(y)[x] = y < 20 && x < 60 ? 255 : uchar(rng() % 256);
    withEachLoops([&] {
        for (double sigma : {0.7, 2.0, 4.0, 9.9, 10.0, 15.0}) {
            QImage blurred = mask;
            blurMask(blurred, sigma);
            EXPECT_LE(maxDifference(blurred, referenceBlur(channels(mask, 1), 157, 53, 1, sigma), 1), 1)
                << "sigma " << sigma;
        }
    });
}
