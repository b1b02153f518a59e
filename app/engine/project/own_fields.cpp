#include "project/own_fields.h"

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

bool isText(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("type"),          QStringLiteral("text"),
                                    QStringLiteral("font"),          QStringLiteral("align"),
                                    QStringLiteral("preset"),        QStringLiteral("color"),
                                    QStringLiteral("outlineColor"),  QStringLiteral("outline2Color"),
                                    QStringLiteral("name"),          QStringLiteral("blend"),
                                    QStringLiteral("image")};
    return keys.contains(key);
}

bool isOptionalColor(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("color2"), QStringLiteral("boxColor"),
                                    QStringLiteral("shadowColor"), QStringLiteral("background")};
    return keys.contains(key);
}

bool isBoolean(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("visible"), QStringLiteral("flipH"), QStringLiteral("flipV"),
                                    QStringLiteral("bold"), QStringLiteral("italic")};
    return keys.contains(key);
}

QString toText(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isNull())
        return kNone;
    return value.toString();
}

// The JSON value an attribute stands for; text that is not of the field's type stays text, for the
// description reader to refuse by name.
QJsonValue fromText(const QString &key, const QString &text)
{
    if (isText(key))
        return text;
    if (isOptionalColor(key))
        return text == kNone ? QJsonValue() : QJsonValue(text);
    if (isBoolean(key)) {
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return text == QLatin1String("true");
        return text;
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
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(o.value(QLatin1String("color")).toString(), toText(o.value(QLatin1String("dx"))),
                            toText(o.value(QLatin1String("dy"))), toText(o.value(QLatin1String("blur"))));
    }
    return entries.join(QLatin1Char(';'));
}

QJsonArray shadowsFromText(const QString &text, const QString &where)
{
    QJsonArray shadows;
    if (text.trimmed().isEmpty())
        return shadows;
    const QStringList entries = text.split(QLatin1Char(';'));
    if (entries.size() > kMaxShadows)
        failProject(QStringLiteral("%1: more than %2 shadows").arg(where).arg(kMaxShadows));
    for (const QString &entry : entries) {
        const QStringList parts = entry.simplified().split(QLatin1Char(' '));
        if (parts.size() != 4)
            failProject(QStringLiteral("%1: a shadow must be \"#AARRGGBB dx dy blur\", not \"%2\"").arg(where, entry));
        shadows.append(QJsonObject{{QStringLiteral("color"), parts[0]},
                                   {QStringLiteral("dx"), fromText(QStringLiteral("dx"), parts[1])},
                                   {QStringLiteral("dy"), fromText(QStringLiteral("dy"), parts[2])},
                                   {QStringLiteral("blur"), fromText(QStringLiteral("blur"), parts[3])}});
    }
    return shadows;
}

} // namespace

bool isStandardField(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("name"), QStringLiteral("opacity"), QStringLiteral("visible"),
                                    QStringLiteral("blend"), QStringLiteral("image")};
    return keys.contains(key);
}

OwnAttributes ownAttributesFromJson(const QJsonObject &fields)
{
    OwnAttributes out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString key = it.key();
        if (isStandardField(key))
            continue;
        if (key == QLatin1String("adjust")) {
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

QJsonObject jsonFromOwnAttributes(const OwnAttributes &attributes, const QString &where)
{
    QJsonObject out;
    QJsonObject adjust;
    for (const auto &[key, text] : attributes) {
        if (key.startsWith(kAdjustPrefix)) {
            const QString field = key.mid(kAdjustPrefix.size());
            adjust.insert(field, fromText(field, text));
        } else if (key == kShadows) {
            out.insert(key, shadowsFromText(text, where));
        } else if (!isStandardField(key)) {
            out.insert(key, fromText(key, text));
        }
    }
    if (!adjust.isEmpty())
        out.insert(QStringLiteral("adjust"), adjust);
    return out;
}

} // namespace lumetra
