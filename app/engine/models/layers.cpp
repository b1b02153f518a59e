/*
 * Implements layer geometry, copying and comparison. Points travel from local space through scale,
 * rotation and translation to document space, and back in the reverse order; image layers add
 * mirroring and a shift to the top-left pixel. Comparison runs through the base class first, then
 * each kind checks its own fields.
 */
#include "models/layers.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

ImageLayer *Layer::asImage() { return kind() == Kind::image ? static_cast<ImageLayer *>(this) : nullptr; }
const ImageLayer *Layer::asImage() const
{
    return kind() == Kind::image ? static_cast<const ImageLayer *>(this) : nullptr;
}
TextLayer *Layer::asText() { return kind() == Kind::text ? static_cast<TextLayer *>(this) : nullptr; }
const TextLayer *Layer::asText() const
{
    return kind() == Kind::text ? static_cast<const TextLayer *>(this) : nullptr;
}

QPointF Layer::toDoc(QPointF p) const
{
    // With scale 2, a quarter turn and centre (100, 50), local (10, 0) scales to (20, 0), turns to
    // (0, 20) and lands on (100, 70).
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double px = p.x() * scale, py = p.y() * scale;
    return {px * c - py * s + x, px * s + py * c + y};
}

QPointF Layer::toLocal(QPointF p) const
{
    const double c = std::cos(-rotation), s = std::sin(-rotation);
    const double px = p.x() - x, py = p.y() - y;
    return {(px * c - py * s) / scale, (px * s + py * c) / scale};
}

std::array<QPointF, 4> Layer::corners() const
{
    const QSizeF size = geometrySize();
    const double hw = size.width() / 2, hh = size.height() / 2;
    return {toDoc({-hw, -hh}), toDoc({hw, -hh}), toDoc({hw, hh}), toDoc({-hw, hh})};
}

QRectF Layer::docBounds() const
{
    const auto pts = corners();
    // Starting from a real corner, not zero, keeps the origin out of the bounds.
    double left = pts[0].x(), right = left, top = pts[0].y(), bottom = top;
    for (const QPointF &p : pts) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

Layer &Layer::copyBase(Layer &other) const
{
    other.base() = base();
    return other;
}

bool Layer::sameAs(const Layer &o) const
{
    return kind() == o.kind() && id == o.id && name == o.name && base() == o.base();
}

ImageLayer::ImageLayer(int id, Image image, QString name, Adjust adjust, double scale, double x, double y)
    : Layer(id, std::move(name)), image(std::move(image)), adjust(std::move(adjust))
{
    this->scale = scale;
    this->x = x;
    this->y = y;
}

bool ImageLayer::sameAs(const Layer &other) const
{
    // The base check also compares kinds, which is what makes the static_cast below valid.
    if (!Layer::sameAs(other))
        return false;
    const auto &o = static_cast<const ImageLayer &>(other);
    return image.sameAs(o.image) && adjust == o.adjust;
}

QPointF ImageLayer::toPixel(QPointF doc) const
{
    // Mirroring happens about the centre, before the shift: in an image 100 wide with flipH, local
    // x 10 becomes -10, then pixel x 40.
    QPointF q = toLocal(doc);
    if (flipH)
        q.setX(-q.x());
    if (flipV)
        q.setY(-q.y());
    return q + QPointF(image.width() / 2.0, image.height() / 2.0);
}

QTransform ImageLayer::docToPixels() const
{
    // Like a painter, each QTransform call applies before the previous ones: the last runs first.
    QTransform t;
    // Must stay in step with toPixel. Read from the bottom up: centre to origin, rotate back,
    // unscale, mirror, shift to the top-left pixel.
    t.translate(image.width() / 2.0, image.height() / 2.0);
    t.scale(flipH ? -1 : 1, flipV ? -1 : 1);
    t.scale(1 / scale, 1 / scale);
    t.rotateRadians(-rotation);
    t.translate(-x, -y);
    return t;
}

std::shared_ptr<ImageLayer> ImageLayer::clone() const { return std::make_shared<ImageLayer>(*this); }

TextLayer::TextLayer(int id, QString name, QString text, double x, double y)
    : Layer(id, std::move(name)), text(std::move(text))
{
    this->x = x;
    this->y = y;
}

std::shared_ptr<Layer> TextLayer::copy() const { return std::make_shared<TextLayer>(*this); }

bool TextLayer::sameAs(const Layer &other) const
{
    if (!Layer::sameAs(other))
        return false;
    const auto &o = static_cast<const TextLayer &>(other);
    return text == o.text && style() == o.style();
}

bool isRtlText(const QString &text)
{
    // One matching character is enough, so mixed text counts as right-to-left. The test sees
    // UTF-16 units, and surrogates fall outside both ranges.
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFEFC);
    });
}

bool TextLayer::isRtl() const { return isRtlText(text); }

void TextLayer::copyStyleTo(TextLayer &other) const { other.style() = style(); }

LayerList copyLayers(const LayerList &layers)
{
    LayerList out;
    out.reserve(layers.size());
    for (const LayerPtr &layer : layers)
        out.push_back(layer->copy());
    return out;
}

} // namespace lumetra
