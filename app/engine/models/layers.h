#pragma once
// Layer records and their geometry. A layer is placed by its centre, scale, rotation and mirroring;
// local space has its origin at the layer's centre, pixel space at the image's top-left pixel.

#include "models/adjust.h"
#include "models/blend_modes.h"
#include "models/kept_group.h"
#include "models/color.h"
#include "models/image.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <array>
#include <memory>
#include <vector>

namespace lumetra {

class ImageLayer;
class TextLayer;

// What every layer has besides its identity: placement, look and drop shadow. One record, so
// that comparing and copying a layer cannot leave a field out.
struct LayerBase {
    double x = 0;
    double y = 0;
    double scale = 1;
    double rotation = 0; // radians, clockwise on screen
    double opacity = 1;
    bool visible = true;
    BlendMode blend = BlendMode::normal;
    bool flipH = false;
    bool flipV = false;
    OptColor shadowColor;
    double shadowBlur = 12; // the Gaussian sigma is half of it
    double shadowDx = 10;
    double shadowDy = 10;
    // Another writer's composite operation that no standard defines, written back as it came while
    // blend stays normal; drawn as normal.
    QString otherOp;

    bool operator==(const LayerBase &) const = default;
};

// A layer's fields live in LayerBase and its kind's records (an image layer's image and adjust,
// TextLayerStyle); the classes themselves add only the identifier, the name and a text's text.
class Layer : public LayerBase {
public:
    enum class Kind { image, text };

    Layer(int id, QString name) : id(id), name(std::move(name)) {}
    virtual ~Layer() = default;
    // Layers compare with sameAs; == would see only the base fields.
    bool operator==(const Layer &) const = delete;

    virtual Kind kind() const = 0;
    // Width × height used for geometry: the image size or the text's layout size.
    virtual QSizeF geometrySize() const = 0;
    // An exact copy: same identifier and values; only the immutable image is shared.
    virtual std::shared_ptr<Layer> copy() const = 0;
    // Same values in every field (images compared by identity).
    virtual bool sameAs(const Layer &other) const;

    ImageLayer *asImage();
    const ImageLayer *asImage() const;
    TextLayer *asText();
    const TextLayer *asText() const;

    QPointF toDoc(QPointF local) const;
    QPointF toLocal(QPointF doc) const;
    // Top-left, top-right, bottom-right, bottom-left of the unrotated layer, in document space.
    std::array<QPointF, 4> corners() const;
    QRectF docBounds() const;

    LayerBase &base() { return *this; }
    const LayerBase &base() const { return *this; }
    // Copies placement, opacity, visibility, blend and drop shadow onto other (not id or name).
    Layer &copyBase(Layer &other) const;

    int id;
    QString name;

protected:
    Layer(const Layer &) = default;
    Layer &operator=(const Layer &) = default;
};

using LayerPtr = std::shared_ptr<Layer>;
using LayerList = std::vector<LayerPtr>;

class ImageLayer final : public Layer {
public:
    ImageLayer(int id, Image image, QString name, Adjust adjust = {}, double scale = 1, double x = 0,
               double y = 0);

    Kind kind() const override { return Kind::image; }
    QSizeF geometrySize() const override { return contentSize(); }
    std::shared_ptr<Layer> copy() const override { return clone(); }
    bool sameAs(const Layer &other) const override;

    QSizeF contentSize() const { return QSizeF(image.width(), image.height()); }
    QPointF toPixel(QPointF doc) const;
    // Maps document points to this layer's pixel space.
    QTransform docToPixels() const;
    std::shared_ptr<ImageLayer> clone() const;

    Image image;
    Adjust adjust;
    // The group of another editor's file this layer opened as, written again while image is still
    // its pixels; null for every other layer.
    std::shared_ptr<const KeptGroup> keptGroup;
};

struct TextShadowSpec {
    Color color = 0xFF000000; // its alpha is the shadow's strength
    double dx = 0;
    double dy = 0;
    double blur = 0; // blur radius
    TextShadowSpec clone() const { return *this; }
    bool operator==(const TextShadowSpec &) const = default;
};

enum class TextAlign { left, right, center, justify, start, end };

// Every field of a text layer but the text itself: what copyStyleTo copies.
struct TextLayerStyle {
    QString font = QStringLiteral("Great Vibes");
    double fontSize = 120;
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::center;
    double letterSpacing = 0;
    double lineHeight = 1.15;
    Color color = 0xFFFFFFFF;
    OptColor color2;
    Color outlineColor = 0xFF000000;
    double outlineWidth = 0;
    Color outline2Color = 0xFFFFFFFF;
    double outline2Width = 0;
    std::vector<TextShadowSpec> shadows;
    OptColor boxColor;
    double boxRadius = 24;
    double boxPadding = 28;
    double curve = 0; // −1..1
    QString preset;
    QSizeF layoutSize{10, 10}; // measured; files do not keep it

    bool operator==(const TextLayerStyle &) const = default;
};

class TextLayer final : public Layer, public TextLayerStyle {
public:
    TextLayer(int id, QString name, QString text, double x = 0, double y = 0);

    Kind kind() const override { return Kind::text; }
    QSizeF geometrySize() const override { return layoutSize; }
    std::shared_ptr<Layer> copy() const override;
    bool sameAs(const Layer &other) const override;

    // Contains a Hebrew or Arabic character (U+0590–U+08FF, U+FB1D–U+FEFC).
    bool isRtl() const;
    TextLayerStyle &style() { return *this; }
    const TextLayerStyle &style() const { return *this; }
    // Copies every text field but the text itself; shadows become fresh copies.
    void copyStyleTo(TextLayer &other) const;

    QString text;
};

bool isRtlText(const QString &text);

// Exact copies of every layer, in order.
LayerList copyLayers(const LayerList &layers);

} // namespace lumetra
