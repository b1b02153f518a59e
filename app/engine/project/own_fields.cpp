/*
 * Maps the JSON description of a layer or document to flat text attributes and back. Writing needs
 * only the JSON type of each value, but reading must recover that type from the key, through the
 * field tables and kindOf. Two values have a structure that one attribute cannot hold directly:
 * the adjust object is spread over prefixed attributes, and the shadow list is packed into one
 * string. Fields that have a standard attribute are left out in both directions.
 */
#include "project/own_fields.h"

#include "files/layer_fields.h"
#include "project/project_error.h"

#include <QJsonArray>
#include <QSet>
#include <cmath>

namespace lumetra {

namespace {

const QString kAdjustPrefix = QStringLiteral("adjust-");
const QString kShadows = QStringLiteral("shadows");
const QString kNone = QStringLiteral("none");
constexpr int kMaxShadows = 64;

// How a key's value shows in JSON: a layer field's from its table; the description's own keys and
// the document's here. Anything else reads as a number when it is one.
JsonKind kindOf(const QString &key)
{
    // The field table comes first; the names below are reached only when it does not know the key.
    if (const auto kind = layerFieldKind(key))
        return *kind;
    if (key == QLatin1String("type") || key == QLatin1String("text") || key == QLatin1String("image"))
        return JsonKind::text;
    if (key == QLatin1String("background"))
        return JsonKind::colorOrNull;
    return JsonKind::number;
}

QString toText(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // With 17 digits fromText gets the same double back.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isNull())
        return kNone;
    // A string passes unchanged; an array or object has no text form here and becomes empty.
    return value.toString();
}

// The JSON value an attribute stands for; text that is not of the field's kind stays text, for
// the description reader to refuse by name.
QJsonValue fromText(JsonKind kind, const QString &text)
{
    switch (kind) {
    case JsonKind::text:
    case JsonKind::list:
        return text;
    case JsonKind::colorOrNull:
        // A default QJsonValue is null, so "none" restores what toText wrote for a missing colour.
        // In a field of kind text the same word stays a word.
        return text == kNone ? QJsonValue() : QJsonValue(text);
    case JsonKind::boolean:
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return text == QLatin1String("true");
        return text;
    case JsonKind::number:
        break;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? QJsonValue(number) : QJsonValue(text);
}

QString shadowsToText(const QJsonArray &shadows)
{
    QStringList entries;
    for (const QJsonValue &s : shadows) {
        const QJsonObject o = s.toObject();
        // Gives entries such as "#80000000 2 3.5 4". The four texts go into one arg call, which
        // does not look for place markers inside the inserted values.
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(o.value(QLatin1String("color")).toString(), toText(o.value(QLatin1String("dx"))),
                            toText(o.value(QLatin1String("dy"))), toText(o.value(QLatin1String("blur"))));
    }
    return entries.join(QLatin1Char(';'));
}

QJsonArray shadowsFromText(const QString &text, const QString &where)
{
    QJsonArray shadows;
    // Needed because splitting empty text yields one empty entry, which the four-part test would
    // refuse; an empty list is written as exactly that. A trailing semicolon leaves such an entry
    // as well and is refused.
    if (text.trimmed().isEmpty())
        return shadows;
    const QStringList entries = text.split(QLatin1Char(';'));
    if (entries.size() > kMaxShadows)
        failProject(QStringLiteral("%1: more than %2 shadows").arg(where).arg(kMaxShadows));
    for (const QString &entry : entries) {
        // simplified trims the ends and reduces runs of white space to one space, so extra blanks
        // do not produce empty parts.
        const QStringList parts = entry.simplified().split(QLatin1Char(' '));
        if (parts.size() != 4)
            failProject(QStringLiteral("%1: a shadow must be \"#AARRGGBB dx dy blur\", not \"%2\"").arg(where, entry));
        shadows.append(QJsonObject{{QStringLiteral("color"), parts[0]},
                                   {QStringLiteral("dx"), fromText(JsonKind::number, parts[1])},
                                   {QStringLiteral("dy"), fromText(JsonKind::number, parts[2])},
                                   {QStringLiteral("blur"), fromText(JsonKind::number, parts[3])}});
    }
    return shadows;
}

} // namespace

// These keys are skipped when writing and ignored when reading, so an own attribute of the same
// name cannot override the standard value.
bool isStandardField(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("name"), QStringLiteral("opacity"), QStringLiteral("visible"),
                                    QStringLiteral("blend"), QStringLiteral("image")};
    return keys.contains(key);
}

OwnAttributes ownAttributesFromJson(const QJsonObject &fields)
{
    OwnAttributes out;
    // QJsonObject iterates in key order, so equal fields give the same attribute order.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString key = it.key();
        if (isStandardField(key))
            continue;
        if (key == QLatin1String("adjust")) {
            // An empty adjust object writes nothing, and the reader in turn adds "adjust" only
            // when it found at least one prefixed attribute.
            const QJsonObject adjust = it.value().toObject();
            for (auto a = adjust.begin(); a != adjust.end(); ++a)
                out.append({kAdjustPrefix + a.key(), toText(a.value())});
        } else if (key == kShadows) {
            out.append({key, shadowsToText(it.value().toArray())});
        } else {
            out.append({key, toText(it.value())});
        }
    }
    return out;
}

// The text in where only opens the error messages, to say which element was at fault.
QJsonObject jsonFromOwnAttributes(const OwnAttributes &attributes, const QString &where)
{
    QJsonObject out;
    QJsonObject adjust;
    for (const auto &[key, text] : attributes) {
        if (key.startsWith(kAdjustPrefix)) {
            // The part after the prefix is the field's name in the adjust object, so "adjust-a"
            // with "0.5" becomes {"a": 0.5} inside it. A field the table does not know is tried as
            // a number.
            const QString field = key.mid(kAdjustPrefix.size());
            adjust.insert(field, fromText(adjustFieldKind(field).value_or(JsonKind::number), text));
        } else if (key == kShadows) {
            out.insert(key, shadowsFromText(text, where));
        } else if (!isStandardField(key)) {
            // Unknown keys are passed on rather than dropped, as a number if they parse as one and
            // as text otherwise.
            out.insert(key, fromText(kindOf(key), text));
        }
    }
    if (!adjust.isEmpty())
        out.insert(QStringLiteral("adjust"), adjust);
    return out;
}

} // namespace lumetra
