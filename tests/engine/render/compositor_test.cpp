#include "render/color_matrix.h"
#include "render/compositor.h"

#include "models/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

using namespace lumetra;

namespace {

using Px = std::array<int, 4>; // premultiplied R, G, B, A bytes

Px premultiplied(int r, int g, int b, int a)
{
    return {int(std::lround(r * a / 255.0)), int(std::lround(g * a / 255.0)),
            int(std::lround(b * a / 255.0)), a};
}

// Source and destination pairs: opaque, translucent, empty, extremes and the branch points of
// hard light (0.5), soft light (0.25) and dodge/burn (0 and 1).
const std::vector<std::pair<Px, Px>> &pairs()
{
    static const std::vector<std::pair<Px, Px>> list{
        {premultiplied(200, 100, 50, 255), premultiplied(30, 160, 220, 255)},
        {premultiplied(255, 0, 128, 128), premultiplied(10, 200, 90, 200)},
        {premultiplied(90, 40, 250, 60), premultiplied(240, 240, 10, 30)},
        {premultiplied(0, 0, 0, 0), premultiplied(120, 60, 30, 255)},
        {premultiplied(120, 60, 30, 200), premultiplied(0, 0, 0, 0)},
        {premultiplied(255, 255, 255, 255), premultiplied(0, 0, 0, 255)},
        {premultiplied(0, 0, 0, 255), premultiplied(255, 255, 255, 255)},
        {premultiplied(128, 127, 64, 255), premultiplied(51, 64, 200, 255)},
        {premultiplied(255, 0, 255, 180), premultiplied(0, 255, 128, 90)},
        {premultiplied(10, 250, 140, 255), premultiplied(250, 5, 60, 160)},
    };
    return list;
}

// W3C blend functions B(Cb, Cs) in doubles, written out from the formulas (b: backdrop, s: source).
double separable(BlendMode m, double b, double s)
{
    auto hard = [](double b, double s) { return s <= 0.5 ? b * 2 * s : b + (2 * s - 1) - b * (2 * s - 1); };
    switch (m) {
    case BlendMode::normal: return s;
    case BlendMode::multiply: return b * s;
    case BlendMode::screen: return b + s - b * s;
    case BlendMode::overlay: return hard(s, b);
    case BlendMode::hardLight: return hard(b, s);
    case BlendMode::softLight: {
        if (s <= 0.5)
            return b - (1 - 2 * s) * b * (1 - b);
        const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    case BlendMode::colorDodge: return b == 0 ? 0 : s == 1 ? 1 : std::min(1.0, b / (1 - s));
    case BlendMode::colorBurn: return b == 1 ? 1 : s == 0 ? 0 : 1 - std::min(1.0, (1 - b) / s);
    case BlendMode::darken: return std::min(b, s);
    case BlendMode::lighten: return std::max(b, s);
    case BlendMode::difference: return std::abs(b - s);
    case BlendMode::exclusion: return b + s - 2 * b * s;
    default: return 0;
    }
}

using C3 = std::array<double, 3>;
double lum(C3 c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
C3 setLum(C3 c, double l)
{
    const double d = l - lum(c);
    for (double &v : c)
        v += d;
    const double L = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double &v : c) {
        if (n < 0)
            v = L + (v - L) * L / (L - n);
        if (x > 1)
            v = L + (v - L) * (1 - L) / (x - L);
    }
    return c;
}

double sat(C3 c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

// SetSat as the W3C writes it: the largest channel becomes s, the smallest 0, the middle one
// scaled between them.
C3 setSat(C3 c, double s)
{
    std::array<int, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c[size_t(a)] < c[size_t(b)]; });
    double &mn = c[size_t(order[0])], &mid = c[size_t(order[1])], &mx = c[size_t(order[2])];
    if (mx > mn) {
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        mid = mx = 0;
    }
    mn = 0;
    return c;
}

// Porter-Duff factors (source, destination) of the operators a layer may carry.
std::optional<std::pair<double, double>> porterDuff(BlendMode m, double as, double ad)
{
    switch (m) {
    case BlendMode::plus: return std::pair{1.0, 1.0};
    case BlendMode::destinationIn: return std::pair{0.0, as};
    case BlendMode::destinationOut: return std::pair{0.0, 1 - as};
    case BlendMode::sourceAtop: return std::pair{ad, 1 - as};
    case BlendMode::destinationAtop: return std::pair{1 - ad, as};
    default: return std::nullopt;
    }
}

// The composited pixel, 0..255 premultiplied, per the W3C source-over formula.
std::array<double, 4> expected(BlendMode m, Px s, Px d, double opacity)
{
    const double as = s[3] / 255.0 * opacity, ad = d[3] / 255.0;
    C3 cs, cd, us, ud;
    for (int i = 0; i < 3; ++i) {
        cs[i] = s[i] / 255.0 * opacity;
        cd[i] = d[i] / 255.0;
        us[i] = as > 0 ? std::min(1.0, cs[i] / as) : 0;
        ud[i] = ad > 0 ? std::min(1.0, cd[i] / ad) : 0;
    }
    if (const auto f = porterDuff(m, as, ad)) {
        std::array<double, 4> out;
        for (int i = 0; i < 3; ++i)
            out[i] = std::min(255.0, 255 * (cs[i] * f->first + cd[i] * f->second));
        out[3] = std::min(255.0, 255 * (as * f->first + ad * f->second));
        return out;
    }
    C3 b;
    if (m == BlendMode::hue)
        b = setLum(setSat(us, sat(ud)), lum(ud));
    else if (m == BlendMode::saturation)
        b = setLum(setSat(ud, sat(us)), lum(ud));
    else if (m == BlendMode::color)
        b = setLum(us, lum(ud));
    else if (m == BlendMode::luminosity)
        b = setLum(ud, lum(us));
    else
        for (int i = 0; i < 3; ++i)
            b[i] = separable(m, ud[i], us[i]);
    std::array<double, 4> out;
    for (int i = 0; i < 3; ++i)
        out[i] = 255 * (cs[i] * (1 - ad) + cd[i] * (1 - as) + as * ad * b[i]);
    out[3] = 255 * (as + ad - as * ad);
    return out;
}

QImage row(const std::vector<Px> &pixels)
{
    QImage image(int(pixels.size()), 1, Image::kFormat);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            image.scanLine(0)[i * 4 + size_t(c)] = uchar(pixels[i][size_t(c)]);
    return image;
}

Px at(const QImage &image, int x, int y = 0)
{
    const uchar *p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Random premultiplied pixels.
QImage randomImage(int w, int h, unsigned seed)
{
    QImage image(w, h, Image::kFormat);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px p = premultiplied(int(rng() % 256), int(rng() % 256), int(rng() % 256), int(rng() % 256));
            for (int c = 0; c < 4; ++c)
                image.scanLine(y)[x * 4 + c] = uchar(p[size_t(c)]);
        }
    return image;
}

} // namespace

// Every mode on every pair, at full and half opacity, within one level of the formula. The row is
// long enough (pairs repeated) to run through the block loop and its tail.
TEST(Compositor, BlendModesFollowTheW3CFormulas)
{
    std::vector<Px> src, dst;
    for (int rep = 0; rep < 3; ++rep)
        for (const auto &[s, d] : pairs()) {
            src.push_back(s);
            dst.push_back(d);
        }
    for (const BlendMode mode : allBlendModes())
        for (double opacity : {1.0, 0.5}) {
            QImage out = row(dst);
            composite(out, row(src), QPoint(0, 0), compositeOpFor(mode), opacity);
            for (size_t i = 0; i < src.size(); ++i) {
                const auto want = expected(mode, src[i], dst[i], opacity);
                const Px got = at(out, int(i));
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 1.0)
                        << blendLabel(mode, false).toStdString() << " opacity " << opacity << " pair " << i % pairs().size()
                        << " channel " << c;
            }
        }
}

// Big enough to be shared between threads: placement and rows stay right in every part.
TEST(Compositor, LargeBuffersSplitAcrossThreadsStayExact)
{
    const int w = 700, h = 420;
    const QImage before = randomImage(w, h, 2);
    const QPoint offset(13, -7);
    // Plain source-over has a row of its own, in integers that round its two terms apart (within
    // one level of the rounded formula); a picture may also be drawn over itself.
    const double opacity = 0.8;
    for (const BlendMode mode : {BlendMode::normal, BlendMode::multiply})
        for (const bool itself : {false, true}) {
            const double tolerance = mode == BlendMode::normal ? 1.5 : 1.0;
            const QImage src = itself ? before : randomImage(w, h, 1);
            QImage dst = before;
            composite(dst, itself ? dst : src, offset, compositeOpFor(mode), opacity);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const QPoint s(x - offset.x(), y - offset.y());
                    const bool inside = s.x() >= 0 && s.y() < h;
                    const Px d = at(before, x, y);
                    const auto want = inside ? expected(mode, at(src, s.x(), s.y()), d, opacity)
                                             : std::array<double, 4>{double(d[0]), double(d[1]), double(d[2]),
                                                                     double(d[3])};
                    const Px got = at(dst, x, y);
                    for (int c = 0; c < 4; ++c)
                        ASSERT_NEAR(got[size_t(c)], want[size_t(c)], tolerance)
                            << blendLabel(mode, false).toStdString() << (itself ? " over itself " : " ") << x
                            << "," << y;
                }
        }
}

// A stack drawn band by band is the same as its pictures drawn one after the other, whatever their
// places, modes and clip.
TEST(Compositor, StackDrawsAsThePicturesOneAfterTheOther)
{
    const QImage base = randomImage(640, 480, 7);
    const QImage a = randomImage(500, 300, 8), b = randomImage(200, 700, 9), c = randomImage(640, 480, 10);
    const std::vector<Placed> stack = {{&a, QPoint(-30, 17), CompositeOp::normal, 0.9},
                                       {&b, QPoint(300, -50), CompositeOp::screen, 0.6},
                                       {&c, QPoint(0, 0), CompositeOp::destinationOut, 0.3},
                                       {&a, QPoint(200, 250), CompositeOp::multiply, 1.0}};
    for (const QRect clip : {QRect(), QRect(50, 33, 400, 301)}) {
        QImage oneByOne = base, together = base;
        for (const Placed &p : stack)
            composite(oneByOne, *p.picture, p.at, p.op, p.opacity, clip);
        compositeStack(together, stack, clip);
        EXPECT_EQ(together, oneByOne) << "clip " << clip.width();
    }
}

// Outside the source's rectangle the source is transparent: destination-in and destination-atop
// leave nothing there (within the clip), the others leave the destination as it was.
TEST(Compositor, PorterDuffOperatorsSeeTransparencyOutsideTheSource)
{
    const Px d = premultiplied(200, 100, 50, 255), s = premultiplied(10, 20, 30, 128);
    struct Case {
        CompositeOp op;
        bool erasesOutside;
    };
    for (const Case c : {Case{CompositeOp::destinationIn, true}, Case{CompositeOp::destinationAtop, true},
                         Case{CompositeOp::destinationOut, false}, Case{CompositeOp::sourceAtop, false},
                         Case{CompositeOp::plus, false}}) {
        QImage out = row({d, d, d, d});
        composite(out, row({s}), QPoint(1, 0), c.op, 1, QRect(0, 0, 3, 1));
        const auto inside = expected(BlendMode(int(c.op)), s, d, 1);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(at(out, 1)[size_t(ch)], inside[size_t(ch)], 1) << int(c.op);
        EXPECT_EQ(at(out, 0), c.erasesOutside ? (Px{0, 0, 0, 0}) : d) << int(c.op);
        EXPECT_EQ(at(out, 2), c.erasesOutside ? (Px{0, 0, 0, 0}) : d) << int(c.op);
        EXPECT_EQ(at(out, 3), d) << "outside the clip " << int(c.op);
    }
    QImage out = row({d});
    composite(out, row({s}), QPoint(0, 0), CompositeOp::clear, 1);
    EXPECT_EQ(at(out, 0), (Px{0, 0, 0, 0}));
}

// Only the overlap of the destination, the placed source and the clip changes.
TEST(Compositor, OffsetAndClipLimitTheDrawnArea)
{
    QImage dst(6, 4, Image::kFormat);
    dst.fill(Qt::transparent);
    QImage src(4, 4, Image::kFormat);
    src.fill(QColor(255, 0, 0));
    composite(dst, src, QPoint(3, -1), CompositeOp::normal, 1, QRect(0, 0, 5, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(at(dst, x, y)[3], (x >= 3 && x < 5 && y < 2) ? 255 : 0) << x << "," << y;
}

TEST(Compositor, TintTakesTheShadowColourAndKeepsCoverage)
{
    QImage dst(2, 1, Image::kFormat);
    dst.fill(Qt::white);
    QImage mask(2, 1, QImage::Format_Alpha8);
    mask.scanLine(0)[0] = 255;
    mask.scanLine(0)[1] = 102;
    compositeTinted(dst, mask, QPoint(0, 0), argb(128, 0, 0, 255), 1);
    // Pixel 0: blue at alpha 128/255 over white.
    const double a0 = 128 / 255.0, a1 = 102 / 255.0 * a0;
    EXPECT_NEAR(at(dst, 0)[0], 255 * (1 - a0), 1);
    EXPECT_NEAR(at(dst, 0)[2], 255, 1);
    EXPECT_NEAR(at(dst, 1)[0], 255 * (1 - a1), 1);
    EXPECT_EQ(at(dst, 1)[3], 255);
}

// The matrix works on un-premultiplied values with offsets in 0..255 units, and clamps.
TEST(ColorMatrix, WorksOnUnpremultipliedValues)
{
    const ColorMatrix invert{-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0};
    const ColorMatrix brighter{1, 0, 0, 0, 300, 0, 1, 0, 0, 30, 0, 0, 1, 0, -300, 0, 0, 0, 1, 0};
    const ColorMatrix halfAlpha{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0};
    struct Case {
        const char *name;
        ColorMatrix m;
        std::array<int, 4> straightOut; // expected un-premultiplied result of (200, 100, 0, 128)
    };
    for (const Case &c : {Case{"invert", invert, {55, 155, 255, 128}},
                          Case{"offsets clamp", brighter, {255, 130, 0, 128}},
                          Case{"alpha row", halfAlpha, {200, 100, 0, 64}}}) {
        QImage image = row({premultiplied(200, 100, 0, 128)});
        // The straight colour read back from the rounded premultiplied bytes.
        const Px in = at(image, 0);
        applyColorMatrix(image, c.m);
        const Px out = at(image, 0);
        const double a = c.straightOut[3];
        EXPECT_EQ(out[3], c.straightOut[3]) << c.name;
        for (int i = 0; i < 3; ++i) {
            // One level of slack for the straight value recovered from the premultiplied input.
            const double slack = 255.0 / in[3] * a / 255.0 + 1;
            EXPECT_NEAR(out[size_t(i)], c.straightOut[size_t(i)] * a / 255.0, slack) << c.name << " " << i;
        }
    }
}
