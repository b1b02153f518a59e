/*
 * Collects one sentence per kind of change and joins them, so a kind with nothing to tell leaves
 * no stray separator.
 */
#include "project/project_notes.h"

#include "settings/localized.h"

namespace lumetra {

QString projectNotesMessage(const ProjectReadNotes &notes)
{
    QStringList parts;
    // One group has its own wording, and zero adds nothing.
    if (notes.groupsMerged == 1)
        parts << localized(QStringLiteral("1 groupe fusionné en calque"), QStringLiteral("1 group merged into a layer"));
    else if (notes.groupsMerged > 1)
        parts << localized(QStringLiteral("%1 groupes fusionnés en calques"), QStringLiteral("%1 groups merged into layers"))
                     .arg(notes.groupsMerged);
    if (!notes.opsDrawnAsNormal.isEmpty())
        parts << localized(QStringLiteral("Modes dessinés en Normal : %1"), QStringLiteral("Modes drawn as Normal: %1"))
                     .arg(notes.opsDrawnAsNormal.join(QStringLiteral(", ")));
    if (!notes.layersSkipped.isEmpty())
        parts << localized(QStringLiteral("Calques illisibles ignorés : %1"), QStringLiteral("Unreadable layers skipped: %1"))
                     .arg(notes.layersSkipped.join(QStringLiteral(", ")));
    // With 3 groups merged and the layer "Sky" unreadable, English gives "3 groups merged into
    // layers · Unreadable layers skipped: Sky".
    return parts.join(QStringLiteral(" · "));
}

} // namespace lumetra
