/*
 * Converts between a JSON description and a Document. Both directions walk the same field tables:
 * readFields and writeFields visit each entry's member pointer, and the member's type picks the
 * readValue or jsonOf overload that does the conversion. Reading goes through Fields, which
 * carries the object's place in the description for its errors, and stops at the first problem
 * found. Pictures come and go through callbacks, so the conversion itself opens no file;
 * readDocumentFile and writeDocumentFile supply callbacks that decode and write the pictures.
 */
#include "files/document_json.h"

#include "files/atomic_write.h"
#include "files/field_limits.h"
#include "files/file_read.h"
#include "files/layer_fields.h"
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

// An empty where stands for the description as a whole and leaves the bare problem; otherwise the
// line reads like: layer 2, shadow 1: "blur" must be a number.
[[noreturn]] void fail(const QString &where, const QString &problem)
{
    throw DocumentFormatError((where.isEmpty() ? problem : where + QStringLiteral(": ") + problem).toStdString());
}

// Used for reading and writing, so a name added here works both ways; the error text in the
// TextAlign readValue lists the names again and has to follow.
constexpr std::array<std::pair<TextAlign, const char *>, 6> kAligns{{{TextAlign::left, "left"},
                                                                      {TextAlign::right, "right"},
                                                                      {TextAlign::center, "center"},
                                                                      {TextAlign::justify, "justify"},
                                                                      {TextAlign::start, "start"},
                                                                      {TextAlign::end, "end"}}};

// The document's sides: from 1 to the largest picture we open. The layers' ranges are on their
// lines in layer_fields.h.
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

    // A missing key leaves out untouched, which is how the model's defaults survive. A key present
    // with null is not missing: it is refused like any other value that is not a number.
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
        // Both ends are allowed: for a side, 1 passes and 0.5 is refused. The test is negated so
        // that a NaN, which fails both comparisons, is refused as well. The has() check keeps a
        // default from being judged when the description says nothing. The value is already stored
        // in out when this throws.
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
    // Only absence is refused here; an empty string is returned like any other.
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
        // A value that is not a string and a string that is no colour both end as nullopt, so they
        // share one message.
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
        // Three outcomes: a missing key keeps the default, null sets no colour, and a string sets
        // that colour.
        out = value(key).isNull() ? OptColor() : OptColor(colorOf(value(key), key));
    }
    [[noreturn]] void wrong(const char *key, const char *expected) const
    {
        fail(m_where, QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
    }

private:
    // Held by value because callers build Fields from temporaries such as the result of
    // toObject(); a reference would dangle.
    QJsonObject m_object;
    QString m_where;
};

// One field read into its member. A missing key leaves the member's default.
void readValue(const Fields &f, const char *key, double &out, std::optional<Range> range)
{
    if (range)
        f.number(key, out, *range);
    else
        f.number(key, out);
}
// These types have no range; the parameter is there so that readFields can call every overload in
// the same way.
void readValue(const Fields &f, const char *key, bool &out, std::optional<Range>) { f.boolean(key, out); }
void readValue(const Fields &f, const char *key, QString &out, std::optional<Range>) { f.text(key, out); }
void readValue(const Fields &f, const char *key, Color &out, std::optional<Range>) { f.color(key, out); }
void readValue(const Fields &f, const char *key, OptColor &out, std::optional<Range>) { f.optColor(key, out); }

void readValue(const Fields &f, const char *key, BlendMode &out, std::optional<Range>)
{
    // Starts from the key of the current mode, so that a missing field converts back to that mode
    // instead of falling to normal.
    QString blend = blendKey(out);
    f.text(key, blend);
    out = blendModeOrNormal(blend); // an unknown key draws as normal
}

void readValue(const Fields &f, const char *key, TextAlign &out, std::optional<Range>)
{
    if (!f.has(key))
        return;
    // A value that is not a string becomes an empty name here, matches nothing and reaches the
    // error below. Unlike a blend mode, an unknown alignment is refused, not replaced.
    const QString name = f.value(key).toString();
    for (const auto &[align, alignName] : kAligns)
        if (name == QLatin1String(alignName)) {
            out = align;
            return;
        }
    f.wrong(key, "one of left, right, center, justify, start, end");
}

// Declared ahead because the two call each other: reading a list of shadows needs readFields for
// each shadow, and readFields comes back to readValue for each member.
template <class Record, std::size_t N>
void readFields(const Fields &f, const Field<Record> (&fields)[N], Record &record);

void readValue(const Fields &f, const char *key, std::vector<TextShadowSpec> &out, std::optional<Range>)
{
    if (!f.has(key))
        return;
    if (!f.value(key).isArray())
        f.wrong(key, "a list");
    const QJsonArray shadows = f.value(key).toArray();
    // Emptied before reading, so an empty list removes any default shadows, while a missing key
    // keeps them.
    out.clear();
    for (qsizetype i = 0; i < shadows.size(); ++i) {
        if (!shadows[i].isObject())
            fail(f.where(), QStringLiteral("shadow %1 must be an object").arg(i + 1));
        // Begins with the model's defaults, so a shadow that gives only "blur" keeps the default
        // colour and offsets.
        TextShadowSpec shadow;
        readFields(Fields(shadows[i].toObject(), f.where() + QStringLiteral(", shadow %1").arg(i + 1)),
                   kTextShadowFields, shadow);
        out.push_back(shadow);
    }
}

// The lambda is instantiated for each member type the table's variant can hold, so a new type
// there needs its own readValue and jsonOf overloads before this compiles.
template <class Record, std::size_t N>
void readFields(const Fields &f, const Field<Record> (&fields)[N], Record &record)
{
    for (const Field<Record> &field : fields)
        std::visit([&](auto member) { readValue(f, field.key, record.*member, field.range); }, field.member);
}

// No colour is written as null, not left out: for a layer field, a missing key would bring back
// the default on reading.
QJsonValue optColorJson(const OptColor &color) { return color ? QJsonValue(colorToHex(*color)) : QJsonValue(); }

QJsonValue jsonOf(double value) { return value; }
QJsonValue jsonOf(bool value) { return value; }
QJsonValue jsonOf(const QString &value) { return value; }
QJsonValue jsonOf(Color value) { return colorToHex(value); }
QJsonValue jsonOf(const OptColor &value) { return optColorJson(value); }
QJsonValue jsonOf(BlendMode value) { return blendKey(value); }

QJsonValue jsonOf(TextAlign value)
{
    for (const auto &[align, name] : kAligns)
        if (align == value)
            return QLatin1String(name);
    // Undefined tells writeFields to leave the key out, and the reader then keeps its default.
    return QJsonValue(QJsonValue::Undefined);
}

template <class Record, std::size_t N>
void writeFields(const Record &record, const Field<Record> (&fields)[N], QJsonObject &out);

QJsonValue jsonOf(const std::vector<TextShadowSpec> &shadows)
{
    QJsonArray list;
    for (const TextShadowSpec &shadow : shadows) {
        QJsonObject object;
        writeFields(shadow, kTextShadowFields, object);
        list.append(object);
    }
    return list;
}

template <class Record, std::size_t N>
void writeFields(const Record &record, const Field<Record> (&fields)[N], QJsonObject &out)
{
    for (const Field<Record> &field : fields) {
        const QJsonValue value = std::visit([&](auto member) { return jsonOf(record.*member); }, field.member);
        if (!value.isUndefined())
            out[QLatin1String(field.key)] = value;
    }
}

// A missing name keeps the one the layer was constructed with, so the callers choose their
// fallback name in the constructor and call this afterwards.
void readBase(const Fields &f, Layer &layer)
{
    f.text("name", layer.name);
    readFields(f, kLayerBaseFields, layer.base());
}

void writeBase(const Layer &layer, QJsonObject &out)
{
    out[QStringLiteral("name")] = layer.name;
    writeFields(layer.base(), kLayerBaseFields, out);
}

// Without an "adjust" object the result is the default Adjust; an object that gives some of the
// fields changes just those.
Adjust readAdjust(const Fields &layerFields)
{
    Adjust adjust;
    if (!layerFields.has("adjust"))
        return adjust;
    if (!layerFields.value("adjust").isObject())
        layerFields.wrong("adjust", "an object");
    readFields(Fields(layerFields.value("adjust").toObject(), layerFields.where() + QStringLiteral(", adjust")),
               kAdjustFields, adjust);
    return adjust;
}

QJsonObject adjustJson(const Adjust &adjust)
{
    QJsonObject out;
    writeFields(adjust, kAdjustFields, out);
    return out;
}

LayerPtr readImageLayer(const Fields &f, int id, const ImageLoader &loadImage)
{
    const QString file = f.requiredText("image");
    Image image;
    try {
        image = loadImage(file);
    } catch (const DecodeError &error) {
        // Rethrown as a format error so that the message names the layer and the file, and callers
        // of the reader have one exception type for a bad picture.
        fail(f.where(), QStringLiteral("\"%1\": %2").arg(file, QString::fromUtf8(error.what())));
    }
    // A loader may also signal failure with a null image instead of throwing; that must not become
    // a layer.
    if (image.isNull())
        fail(f.where(), QStringLiteral("the picture \"%1\" could not be loaded").arg(file));
    // The fallback name drops the folder and the last suffix: "photos/beach.v2.jpg" gives
    // "beach.v2". readBase replaces it when the description has a "name".
    auto layer = std::make_shared<ImageLayer>(id, image, QFileInfo(file).completeBaseName(), readAdjust(f));
    readBase(f, *layer);
    return layer;
}

QJsonObject imageLayerJson(const ImageLayer &layer, const QString &imagePath)
{
    QJsonObject out{{QStringLiteral("type"), QStringLiteral("image")}, {QStringLiteral("image"), imagePath}};
    writeBase(layer, out);
    out[QStringLiteral("adjust")] = adjustJson(layer.adjust);
    return out;
}

LayerPtr readTextLayer(const Fields &f, int id)
{
    const QString text = f.requiredText("text");
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two. Exactly
    // kMaxTextLength is still accepted.
    if (text.size() > kMaxTextLength)
        fail(f.where(), QStringLiteral("\"text\" holds more than %1 characters").arg(kMaxTextLength));
    // Named after its first line unless the description names it, as the editor names a text.
    auto layer = std::make_shared<TextLayer>(id, text.section(QLatin1Char('\n'), 0, 0), text);
    readBase(f, *layer);
    readFields(f, kTextLayerStyleFields, layer->style());
    return layer;
}

QJsonObject textLayerJson(const TextLayer &layer)
{
    QJsonObject out{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), layer.text}};
    writeBase(layer, out);
    writeFields(layer.style(), kTextLayerStyleFields, out);
    return out;
}

} // namespace

Document documentFromJson(const QJsonObject &json, const ImageLoader &loadImage)
{
    const Fields f(json, QString());
    Document document;
    document.background.reset(); // a description without one has no background
    double width = 0, height = 0;
    // Asked for separately because number() takes a missing key as "keep the default", which would
    // leave a side at 0 without any range check.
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
        // Identifiers follow the position in the list and none is read from the description:
        // layers with ids 4 and 7 that are written and read back become 1 and 2.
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

// imagePath is called once for each image layer, in layer order, and its result is stored as
// "image". It may do work of its own: writeDocumentFile saves the picture in it.
QJsonObject documentToJson(const Document &document, const ImageNamer &imagePath)
{
    QJsonArray layers;
    for (const LayerPtr &layer : document.layers) {
        if (const ImageLayer *image = layer->asImage()) {
            layers.append(imageLayerJson(*image, imagePath(*image)));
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
    // The parsed document keeps its own data, so the raw text can be released before the pictures
    // are decoded, when memory is needed most.
    bytes.clear();
    if (error.error != QJsonParseError::NoError)
        fail(QString(), QStringLiteral("%1 is not valid JSON (%2 at offset %3)")
                            .arg(QFileInfo(path).fileName(), error.errorString())
                            .arg(error.offset));
    // Valid JSON may also be a list at the top level, which has no fields to read.
    if (!json.isObject())
        fail(QString(), QStringLiteral("%1 must hold a JSON object").arg(QFileInfo(path).fileName()));
    const QDir folder = QFileInfo(path).absoluteDir();
    // Layers naming the same file share one decoded picture, however the name is spelt.
    QHash<QString, Image> decoded;
    return documentFromJson(json.object(), [&](const QString &relative) {
        const QString file = folder.filePath(relative);
        // The canonical path resolves links and dots, so "a.png" and "./a.png" share one key. It
        // is empty for a file that does not exist; such a key is neither looked up nor stored,
        // since different missing files would share it, and decodeFile is left to report the
        // problem.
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
    // The pictures are written while the JSON is being built, before the description itself. If
    // one of them fails, the exception leaves an existing description as it was.
    const QJsonObject json = documentToJson(document, [&](const ImageLayer &layer) {
        // For "poster.v2.json" and layer 3 this is "poster.v2-layer3.png". The layer's id keeps
        // the names apart, and the bare name is returned because the reader resolves it against
        // the description's folder.
        const QString name = QStringLiteral("%1-layer%2.png").arg(info.completeBaseName()).arg(layer.id);
        writeFileAtomically(info.absoluteDir().filePath(name), encodePng(layer.image));
        return name;
    });
    writeFileAtomically(path, QJsonDocument(json).toJson());
}

} // namespace lumetra
