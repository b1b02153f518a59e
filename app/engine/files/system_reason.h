#pragma once
// The system's reason for a failed read or write, told to the user in the interface language.
// Read and write errors carry the system's own text (its message for the error number); the
// reasons a user can act on are recognised in it.

#include <QString>
#include <optional>

namespace lumetra {

// "disque plein" / "disk full", "accès refusé" / "permission denied", …; nothing when the
// message names no reason we know.
std::optional<QString> localizedSystemReason(const QString &message);

// message, then the reason in brackets when one is known.
QString withSystemReason(const QString &message, const std::optional<QString> &failure);

} // namespace lumetra
