/*
 * Turns a work origin into compact JSON and back through the same two keys; an unset path is
 * simply a key left out.
 */
#include "project/work_origin.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace lumetra {

namespace {

const QString kPicture = QStringLiteral("picture");
const QString kProject = QStringLiteral("project");

std::optional<QString> pathAt(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

QByteArray workOriginJson(const WorkOrigin &origin)
{
    QJsonObject json;
    if (origin.picturePath)
        json.insert(kPicture, *origin.picturePath);
    if (origin.projectPath)
        json.insert(kProject, *origin.projectPath);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

WorkOrigin workOriginFromJson(const QByteArray &bytes)
{
    // Bytes that do not parse, or whose top level is not an object, give an empty object here, so
    // the result has neither path and nothing is thrown.
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    return {pathAt(json, kPicture), pathAt(json, kProject)};
}

} // namespace lumetra
