/*
 * Finds a known system error inside a message and gives its reason in the interface language.
 * Messages arrive as text without an error number, so each known number is turned into its system
 * text and searched for.
 */
#include "files/system_reason.h"

#include "settings/localized.h"

#include <cerrno>
#include <cstring>

namespace lumetra {

namespace {

struct Reason {
    int code;
    const char *own; // our own text for it, where our readers say it themselves
    const char *french;
    const char *english;
};

// The first match wins, so order matters if one text contains another.
const Reason kReasons[] = {
    {ENOSPC, nullptr, "disque plein", "disk full"},
    {EDQUOT, nullptr, "quota de disque dépassé", "disk quota exceeded"},
    {EACCES, nullptr, "accès refusé", "permission denied"},
    {EPERM, nullptr, "opération non permise", "operation not permitted"},
    {EROFS, nullptr, "disque en lecture seule", "read-only disk"},
    {ENOENT, "no such file", "fichier ou dossier introuvable", "file or folder not found"},
    {ENOTDIR, nullptr, "dossier introuvable", "folder not found"},
    {EISDIR, nullptr, "c'est un dossier", "it is a folder"},
    {EFBIG, nullptr, "fichier trop grand", "file too large"},
    {ENAMETOOLONG, nullptr, "nom trop long", "name too long"},
    {EIO, nullptr, "erreur de lecture ou d'écriture du disque", "disk input/output error"},
    {ENOMEM, nullptr, "mémoire insuffisante", "not enough memory"},
};

} // namespace

std::optional<QString> localizedSystemReason(const QString &message)
{
    for (const Reason &reason : kReasons) {
        // strerror words its text in the process's current locale, hence the local 8-bit
        // conversion.
        const QString system = QString::fromLocal8Bit(std::strerror(reason.code));
        // "cannot read a.png: no such file" lacks the longer system text on Linux and matches
        // through own instead.
        if (message.contains(system, Qt::CaseInsensitive) ||
            (reason.own && message.contains(QLatin1String(reason.own), Qt::CaseInsensitive)))
            return localized(QString::fromUtf8(reason.french), QString::fromUtf8(reason.english));
    }
    return std::nullopt;
}

QString withSystemReason(const QString &message, const std::optional<QString> &failure)
{
    // With a full disk, "Export failed" becomes "Export failed (disk full)"; an absent or unknown
    // failure leaves the message as it is.
    const std::optional<QString> reason = failure ? localizedSystemReason(*failure) : std::nullopt;
    return reason ? message + QStringLiteral(" (") + *reason + QLatin1Char(')') : message;
}

} // namespace lumetra
