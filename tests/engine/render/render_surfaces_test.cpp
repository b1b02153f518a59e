// Every layer kind goes through one compositing road: a document gives the same pixels on our
// image format, on another image format and on a pixmap (what a widget paints into), and every
// layer is cut at the document's edges on a surface larger than the document.

#include "render/renderer.h"
#include "render/text/text_painter.h"
#include "render_fixtures.h"
#include "resources/font_registry.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

constexpr QSize kSurface(260, 200);
const QSizeF kDocSize(200, 150);

// The document on a surface of the given kind, under the canvas's pan and zoom, read back in our
// format.
enum class SurfaceKind { ourImage, otherImage, pixmap };

Image renderOn(SurfaceKind kind, const LayerList &layers)
{
    auto draw = [&](QPaintDevice &device) {
        QPainter p(&device);
        p.translate(20, 15);
        p.scale(1.1, 1.1);
        paintDocument(p, std::nullopt, layers, kDocSize);
    };
    if (kind == SurfaceKind::pixmap) {
        QPixmap pixmap(kSurface);
        pixmap.fill(Qt::transparent);
        draw(pixmap);
        return Image(pixmap.toImage());
    }
    QImage image(kSurface, kind == SurfaceKind::ourImage ? Image::kFormat : QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    draw(image);
    return Image(image);
}

std::shared_ptr<TextLayer> textLayer(double rotation)
{
    registerBundledFonts();
    auto text = std::make_shared<TextLayer>(2, QStringLiteral("t"), QStringLiteral("Mode"));
    text->font = QStringLiteral("Arial");
    text->fontSize = 90;
    text->color = 0xFF30C0E0;
    text->outlineWidth = 3;
    text->outlineColor = 0xFFE04020;
    text->shadows = {{0xC0000000, 4, 4, 6}};
    text->x = 100;
    text->y = 75;
    text->rotation = rotation;
    text->opacity = 0.8;
    text->layoutSize = measureText(*text);
    return text;
}

long inkOutside(const Image &image, const QRect &inside)
{
    long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += !inside.contains(x, y) && pixelAt(image, x, y)[3] > 0;
    return count;
}

} // namespace

TEST(RenderSurfaces, TextInEveryBlendModeGivesTheSamePixelsOnEverySurface)
{
    auto picture = imageLayer(noise(200, 150), 100, 75);
    for (BlendMode mode : blendModes()) {
        auto text = textLayer(0.2);
        text->blend = mode;
        const LayerList layers{picture, text};
        // The first drawing of a stroke keeps it as is, later ones reuse a simplified copy whose
        // anti-aliased edge differs slightly: draw once before comparing.
        renderOn(SurfaceKind::ourImage, layers);
        const Image expected = renderOn(SurfaceKind::ourImage, layers);
        for (SurfaceKind kind : {SurfaceKind::otherImage, SurfaceKind::pixmap})
            EXPECT_EQ(maxChannelDifference(expected, renderOn(kind, layers)), 0)
                << blendLabel(mode, false).toStdString() << " surface " << int(kind);
    }
}

// The text changes the picture where it lies, by its mode: the comparison above is not vacuous.
TEST(RenderSurfaces, TextBlendModesChangeThePicture)
{
    auto picture = imageLayer(noise(200, 150), 100, 75);
    auto normal = textLayer(0.2);
    auto multiply = textLayer(0.2);
    multiply->blend = BlendMode::multiply;
    const Image under = renderOn(SurfaceKind::ourImage, {picture});
    const Image overNormal = renderOn(SurfaceKind::ourImage, {picture, normal});
    EXPECT_GT(maxChannelDifference(under, overNormal), 100);
    EXPECT_GT(maxChannelDifference(overNormal, renderOn(SurfaceKind::ourImage, {picture, multiply})), 50);
}

TEST(RenderSurfaces, RotatedLayersStayInsideTheDocumentOnALargerSurface)
{
    auto text = textLayer(M_PI / 4);
    text->fontSize = 160; // much wider than the document
    text->layoutSize = measureText(*text);
    auto image = imageLayer(solid(300, 60, Qt::green), 100, 75);
    image->rotation = 0.3;
    image->shadowColor = 0xFF000000;
    // The document covers surface pixels (20, 15) to (240, 180) under the pan and zoom.
    const QRect document(20, 15, 220, 165);
    for (SurfaceKind kind : {SurfaceKind::ourImage, SurfaceKind::otherImage, SurfaceKind::pixmap}) {
        EXPECT_EQ(inkOutside(renderOn(kind, {image}), document), 0) << int(kind);
        EXPECT_EQ(inkOutside(renderOn(kind, {text}), document), 0) << int(kind);
    }
}
