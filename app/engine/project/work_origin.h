#pragma once
// Where a recovery copy's work came from: the picture it was opened from or exported to and its
// project file, so that restored work keeps its files. An entry of our own in the archive
// ("orvel-lumetra/origin.json"); other programs ignore it, and a saved project never has it.

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumetra {

struct WorkOrigin {
    std::optional<QString> picturePath;
    std::optional<QString> projectPath;
    bool operator==(const WorkOrigin &) const = default;
};

inline const QString kWorkOriginEntry = QStringLiteral("orvel-lumetra/origin.json");
// An origin is two paths; anything larger is not one of ours.
constexpr qint64 kMaxWorkOriginBytes = 64 * 1024;

QByteArray workOriginJson(const WorkOrigin &origin);
// What the entry says; paths that are missing, empty or not text are left out.
WorkOrigin workOriginFromJson(const QByteArray &json);

} // namespace lumetra
