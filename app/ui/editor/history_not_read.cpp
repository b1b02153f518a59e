/*
 * Puts the given reason into the French or English sentence, which says that the document still
 * opens, without its undo history.
 */
#include "ui/editor/history_not_read.h"

#include "settings/localized.h"

namespace lumetra {

QString historyNotReadMessage(const QString &reason)
{
    return localized(QStringLiteral("L'historique d'annulation n'a pas pu être lu ; le document s'ouvre sans lui (%1)."),
                     QStringLiteral("The undo history could not be read; the document opens without it (%1)."))
        .arg(reason);
}

} // namespace lumetra
