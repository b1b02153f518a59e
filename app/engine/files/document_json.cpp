#include "files/document_json.h"

#include "files/atomic_write.h"
#include "files/field_limits.h"
#include "files/file_read.h"
#include "codecs/image_decoder.h"
#include "codecs/image_encoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <array>
#include <utility>

namespace lumetra {

namespace {

[[noreturn]] void fail(const QString &where, const QString &problem)
{
    throw DocumentFormatError((where.isEmpty() ? problem : where + QStringLiteral(": ") + problem).toStdString());
}

constexpr std::array<std::pair<TextAlign, const char *>, 6> kAligns{{{TextAlign::left, "left"},
                                                                      {TextAlign::right, "right"},
                                                                      {TextAlign::center, "center"},
                                                                      {TextAlign::justify, "justify"},
                                                                      {TextAlign::start, "start"},
                                                                      {TextAlign::end, "end"}}};

// The ranges of the editor's controls. A value outside them is refused: the renderer's memory and
// time grow with blurs, sizes and offsets, and no document the editor makes goes beyond them.
using Range = FieldRange;
constexpr Range kOpacity{0, 1};
constexpr Range kShadowBlur{0, 80};
constexpr Range kShadowOffset{-100, 100};
constexpr Range kUnit{-1, 1};
constexpr Range kHue{-180, 180};
constexpr Range kBlur{0, 30};
constexpr Range kStrength{0, 1};
constexpr Range kFontSize{1, 600};
constexpr Range kLetterSpacing{-10, 60};
constexpr Range kLineHeight{0.6, 3};
constexpr Range kOutlineWidth{0, 40};
constexpr Range kBoxRadius{0, 200};
constexpr Range kBoxPadding{0, 150};
constexpr Range kTextShadowOffset{-60, 60};
constexpr Range kSide{1, kMaxImageSide};

// A document description is text; anything far larger is not one.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024 * 1024;

// Typed access to one JSON object; every error names the object and the field.
class Fields {
public:
    Fields(const QJsonObject &object, QString where) : m_object(object), m_where(std::move(where)) {}

    const QString &where() const { return m_where; }
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }

    void number(const char *key, double &out) const
    {
        if (!has(key))
            return;
        if (!value(key).isDouble())
            wrong(key, "a number");
        out = value(key).toDouble();
    }
    void number(const char *key, double &out, Range range) const
    {
        number(key, out);
        if (has(key) && !(out >= range.min && out <= range.max))
            fail(m_where, QStringLiteral("\"%1\" must be from %2 to %3, not %4")
                              .arg(QLatin1String(key))
                              .arg(range.min)
                              .arg(range.max)
                              .arg(out));
    }
    void boolean(const char *key, bool &out) const
    {
        if (!has(key))
            return;
        if (!value(key).isBool())
            wrong(key, "true or false");
        out = value(key).toBool();
    }
    void text(const char *key, QString &out) const
    {
        if (!has(key))
            return;
        if (!value(key).isString())
            wrong(key, "a string");
        out = value(key).toString();
    }
    QString requiredText(const char *key) const
    {
        if (!has(key))
            fail(m_where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
        QString out;
        text(key, out);
        return out;
    }
    Color colorOf(const QJsonValue &v, const char *key) const
    {
        const auto color = v.isString() ? colorFromHex(v.toString()) : std::nullopt;
        if (!color)
            wrong(key, "a colour \"#AARRGGBB\"");
        return *color;
    }
    void color(const char *key, Color &out) const
    {
        if (has(key))
            out = colorOf(value(key), key);
    }
    void optColor(const char *key, OptColor &out) const
    {
        if (!has(key))
            return;
        out = value(key).isNull() ? OptColor() : OptColor(colorOf(value(key), key));
    }
    [[noreturn]] void wrong(const char *key, const char *expected) const
    {
        fail(m_where, QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
    }

private:
    QJsonObject m_object;
    QString m_where;
};

void readBase(const Fields &f, Layer &layer)
{
    f.text("name", layer.name);
    f.number("x", layer.x, kPositionRange);
    f.number("y", layer.y, kPositionRange);
    f.number("scale", layer.scale, kScaleRange);
    f.number("rotation", layer.rotation, kRotationRange);
    f.number("opacity", layer.opacity, kOpacity);
    f.boolean("visible", layer.visible);
    QString blend = blendKey(layer.blend);
    f.text("blend", blend);
    layer.blend = blendModeOrNormal(blend); // an unknown key draws as normal
    f.boolean("flipH", layer.flipH);
    f.boolean("flipV", layer.flipV);
    f.optColor("shadowColor", layer.shadowColor);
    f.number("shadowBlur", layer.shadowBlur, kShadowBlur);
    f.number("shadowDx", layer.shadowDx, kShadowOffset);
    f.number("shadowDy", layer.shadowDy, kShadowOffset);
}

QJsonValue optColorJson(const OptColor &color) { return color ? QJsonValue(colorToHex(*color)) : QJsonValue(); }

void writeBase(const Layer &layer, QJsonObject &out)
{
    out[QStringLiteral("name")] = layer.name;
    out[QStringLiteral("x")] = layer.x;
    out[QStringLiteral("y")] = layer.y;
    out[QStringLiteral("scale")] = layer.scale;
    out[QStringLiteral("rotation")] = layer.rotation;
    out[QStringLiteral("opacity")] = layer.opacity;
    out[QStringLiteral("visible")] = layer.visible;
    out[QStringLiteral("blend")] = blendKey(layer.blend);
    out[QStringLiteral("flipH")] = layer.flipH;
    out[QStringLiteral("flipV")] = layer.flipV;
    out[QStringLiteral("shadowColor")] = optColorJson(layer.shadowColor);
    out[QStringLiteral("shadowBlur")] = layer.shadowBlur;
    out[QStringLiteral("shadowDx")] = layer.shadowDx;
    out[QStringLiteral("shadowDy")] = layer.shadowDy;
}

Adjust readAdjust(const Fields &layerFields)
{
    Adjust adjust;
    if (!layerFields.has("adjust"))
        return adjust;
    if (!layerFields.value("adjust").isObject())
        layerFields.wrong("adjust", "an object");
    const Fields f(layerFields.value("adjust").toObject(), layerFields.where() + QStringLiteral(", adjust"));
    f.number("brightness", adjust.brightness, kUnit);
    f.number("contrast", adjust.contrast, kUnit);
    f.number("saturation", adjust.saturation, kUnit);
    f.number("hue", adjust.hue, kHue);
    f.number("warmth", adjust.warmth, kUnit);
    f.number("blur", adjust.blur, kBlur);
    f.text("preset", adjust.preset);
    f.number("strength", adjust.strength, kStrength);
    return adjust;
}

QJsonObject adjustJson(const Adjust &a)
{
    return {{QStringLiteral("brightness"), a.brightness}, {QStringLiteral("contrast"), a.contrast},
            {QStringLiteral("saturation"), a.saturation}, {QStringLiteral("hue"), a.hue},
            {QStringLiteral("warmth"), a.warmth},         {QStringLiteral("blur"), a.blur},
            {QStringLiteral("preset"), a.preset},         {QStringLiteral("strength"), a.strength}};
}

LayerPtr readImageLayer(const Fields &f, int id, const ImageLoader &loadImage)
{
    const QString file = f.requiredText("image");
    Image image;
    try {
        image = loadImage(file);
    } catch (const DecodeError &error) {
        fail(f.where(), QStringLiteral("\"%1\": %2").arg(file, QString::fromUtf8(error.what())));
    }
    if (image.isNull())
        fail(f.where(), QStringLiteral("the picture \"%1\" could not be loaded").arg(file));
    auto layer = std::make_shared<ImageLayer>(id, image, QFileInfo(file).completeBaseName(), readAdjust(f));
    readBase(f, *layer);
    return layer;
}

TextAlign readAlign(const Fields &f, TextAlign fallback)
{
    if (!f.has("align"))
        return fallback;
    const QString key = f.value("align").toString();
    for (const auto &[align, name] : kAligns)
        if (key == QLatin1String(name))
            return align;
    f.wrong("align", "one of left, right, center, justify, start, end");
}

LayerPtr readTextLayer(const Fields &f, int id)
{
    const QString text = f.requiredText("text");
    if (text.size() > kMaxTextLength)
        fail(f.where(), QStringLiteral("\"text\" holds more than %1 characters").arg(kMaxTextLength));
    // Named after its first line unless the description names it, as the editor names a text.
    auto layer = std::make_shared<TextLayer>(id, text.section(QLatin1Char('\n'), 0, 0), text);
    readBase(f, *layer);
    f.text("font", layer->font);
    f.number("fontSize", layer->fontSize, kFontSize);
    f.boolean("bold", layer->bold);
    f.boolean("italic", layer->italic);
    layer->align = readAlign(f, layer->align);
    f.number("letterSpacing", layer->letterSpacing, kLetterSpacing);
    f.number("lineHeight", layer->lineHeight, kLineHeight);
    f.color("color", layer->color);
    f.optColor("color2", layer->color2);
    f.color("outlineColor", layer->outlineColor);
    f.number("outlineWidth", layer->outlineWidth, kOutlineWidth);
    f.color("outline2Color", layer->outline2Color);
    f.number("outline2Width", layer->outline2Width, kOutlineWidth);
    f.optColor("boxColor", layer->boxColor);
    f.number("boxRadius", layer->boxRadius, kBoxRadius);
    f.number("boxPadding", layer->boxPadding, kBoxPadding);
    f.number("curve", layer->curve, kUnit);
    f.text("preset", layer->preset);
    if (f.has("shadows")) {
        if (!f.value("shadows").isArray())
            f.wrong("shadows", "a list");
        const QJsonArray shadows = f.value("shadows").toArray();
        for (qsizetype i = 0; i < shadows.size(); ++i) {
            if (!shadows[i].isObject())
                fail(f.where(), QStringLiteral("shadow %1 must be an object").arg(i + 1));
            const Fields s(shadows[i].toObject(), f.where() + QStringLiteral(", shadow %1").arg(i + 1));
            TextShadowSpec shadow;
            s.color("color", shadow.color);
            s.number("dx", shadow.dx, kTextShadowOffset);
            s.number("dy", shadow.dy, kTextShadowOffset);
            s.number("blur", shadow.blur, kShadowBlur);
            layer->shadows.push_back(shadow);
        }
    }
    return layer;
}

QJsonObject textLayerJson(const TextLayer &t)
{
    QJsonObject out{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), t.text}};
    writeBase(t, out);
    out[QStringLiteral("font")] = t.font;
    out[QStringLiteral("fontSize")] = t.fontSize;
    out[QStringLiteral("bold")] = t.bold;
    out[QStringLiteral("italic")] = t.italic;
    for (const auto &[align, name] : kAligns)
        if (align == t.align)
            out[QStringLiteral("align")] = QLatin1String(name);
    out[QStringLiteral("letterSpacing")] = t.letterSpacing;
    out[QStringLiteral("lineHeight")] = t.lineHeight;
    out[QStringLiteral("color")] = colorToHex(t.color);
    out[QStringLiteral("color2")] = optColorJson(t.color2);
    out[QStringLiteral("outlineColor")] = colorToHex(t.outlineColor);
    out[QStringLiteral("outlineWidth")] = t.outlineWidth;
    out[QStringLiteral("outline2Color")] = colorToHex(t.outline2Color);
    out[QStringLiteral("outline2Width")] = t.outline2Width;
    QJsonArray shadows;
    for (const TextShadowSpec &s : t.shadows)
        shadows.append(QJsonObject{{QStringLiteral("color"), colorToHex(s.color)},
                                   {QStringLiteral("dx"), s.dx},
                                   {QStringLiteral("dy"), s.dy},
                                   {QStringLiteral("blur"), s.blur}});
    out[QStringLiteral("shadows")] = shadows;
    out[QStringLiteral("boxColor")] = optColorJson(t.boxColor);
    out[QStringLiteral("boxRadius")] = t.boxRadius;
    out[QStringLiteral("boxPadding")] = t.boxPadding;
    out[QStringLiteral("curve")] = t.curve;
    out[QStringLiteral("preset")] = t.preset;
    return out;
}

} // namespace

Document documentFromJson(const QJsonObject &json, const ImageLoader &loadImage)
{
    const Fields f(json, QString());
    Document document;
    document.background.reset(); // a description without one has no background
    double width = 0, height = 0;
    if (!f.has("width") || !f.has("height"))
        fail(QString(), QStringLiteral("\"width\" and \"height\" are required"));
    f.number("width", width, kSide);
    f.number("height", height, kSide);
    document.docSize = QSizeF(width, height);
    f.optColor("background", document.background);
    if (!f.has("layers"))
        return document;
    if (!f.value("layers").isArray())
        f.wrong("layers", "a list");
    const QJsonArray layers = f.value("layers").toArray();
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const QString where = QStringLiteral("layer %1").arg(i + 1);
        if (!layers[i].isObject())
            fail(where, QStringLiteral("must be an object"));
        const Fields layer(layers[i].toObject(), where);
        const QString type = layer.requiredText("type");
        const int id = int(i) + 1;
        if (type == QLatin1String("image"))
            document.layers.push_back(readImageLayer(layer, id, loadImage));
        else if (type == QLatin1String("text"))
            document.layers.push_back(readTextLayer(layer, id));
        else
            fail(where, QStringLiteral("unknown layer type \"%1\" (image or text)").arg(type));
    }
    return document;
}

QJsonObject documentToJson(const Document &document, const ImageNamer &imagePath)
{
    QJsonArray layers;
    for (const LayerPtr &layer : document.layers) {
        if (const ImageLayer *image = layer->asImage()) {
            QJsonObject out{{QStringLiteral("type"), QStringLiteral("image")},
                            {QStringLiteral("image"), imagePath(*image)}};
            writeBase(*image, out);
            out[QStringLiteral("adjust")] = adjustJson(image->adjust);
            layers.append(out);
        } else if (const TextLayer *text = layer->asText()) {
            layers.append(textLayerJson(*text));
        }
    }
    return {{QStringLiteral("width"), document.docSize.width()},
            {QStringLiteral("height"), document.docSize.height()},
            {QStringLiteral("background"), optColorJson(document.background)},
            {QStringLiteral("layers"), layers}};
}

Document readDocumentFile(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = readRegularFile(path, kMaxDescriptionBytes);
    } catch (const FileReadError &error) {
        fail(QString(), QString::fromUtf8(error.what()));
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    bytes.clear();
    if (error.error != QJsonParseError::NoError)
        fail(QString(), QStringLiteral("%1 is not valid JSON (%2 at offset %3)")
                            .arg(QFileInfo(path).fileName(), error.errorString())
                            .arg(error.offset));
    if (!json.isObject())
        fail(QString(), QStringLiteral("%1 must hold a JSON object").arg(QFileInfo(path).fileName()));
    const QDir folder = QFileInfo(path).absoluteDir();
    // Layers naming the same file share one decoded picture, however the name is spelt.
    QHash<QString, Image> decoded;
    return documentFromJson(json.object(), [&](const QString &relative) {
        const QString file = folder.filePath(relative);
        const QString key = QFileInfo(file).canonicalFilePath();
        if (const auto found = decoded.constFind(key); !key.isEmpty() && found != decoded.constEnd())
            return *found;
        const Image image = decodeFile(file);
        if (!key.isEmpty())
            decoded.insert(key, image);
        return image;
    });
}

void writeDocumentFile(const Document &document, const QString &path)
{
    const QFileInfo info(path);
    const QJsonObject json = documentToJson(document, [&](const ImageLayer &layer) {
        const QString name = QStringLiteral("%1-layer%2.png").arg(info.completeBaseName()).arg(layer.id);
        writeFileAtomically(info.absoluteDir().filePath(name), encodePng(layer.image));
        return name;
    });
    writeFileAtomically(path, QJsonDocument(json).toJson());
}

} // namespace lumetra
