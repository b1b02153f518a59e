/*
 * Finds the display name of an accent key in a small fixed table and lets localized choose between
 * the French and the English form.
 */
#include "ui/title_bar/accent_names.h"

#include "settings/localized.h"

namespace lumetra {

QString accentDisplayName(const QString &key)
{
    struct Name {
        const char *key;
        const char *fr;
        const char *en;
    };
    static const Name names[] = {
        {"violet", "Violet", "Purple"}, {"blue", "Bleu", "Blue"},         {"green", "Vert", "Green"},
        {"red", "Rouge", "Red"},        {"pink", "Rose", "Pink"},         {"teal", "Turquoise", "Teal"},
        {"orange", "Orange", "Orange"}, {"graphite", "Graphite", "Graphite"}, {"emerald", "Émeraude", "Emerald"},
        {"caramel", "Caramel", "Caramel"},
    };
    // The match is exact, case included. fromUtf8 is needed for names such as Émeraude.
    for (const Name &n : names)
        if (key == QLatin1String(n.key))
            return localized(QString::fromUtf8(n.fr), QString::fromUtf8(n.en));
    // A key without an entry is shown as it is.
    return key;
}

} // namespace lumetra
