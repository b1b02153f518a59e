/*
 * Holds the French and English names of the pixel filters and finds one by its key. filterLabels
 * hands out a view of one fixed table, and filterLabel searches that view, then lets localized
 * choose between the two names. A key that is not in the table comes back unchanged, so a caller
 * has text to show in either case.
 */
#include "ui/editor/filter_labels.h"

#include "settings/localized.h"

#include <vector>

namespace lumetra {

std::span<const FilterLabel> filterLabels()
{
    // Built on the first call and kept for the life of the program. The span returned below points
    // into this vector, so the vector must stay static and unchanged for callers to keep using it.
    static const std::vector<FilterLabel> table{
        {"flou", QStringLiteral("Flou"), QStringLiteral("Blur")},
        {"flou+", QStringLiteral("Flou important"), QStringLiteral("Strong blur")},
        {"nettete", QStringLiteral("Netteté"), QStringLiteral("Sharpen")},
        {"nettete+", QStringLiteral("Netteté importante"), QStringLiteral("Strong sharpen")},
        {"bruit", QStringLiteral("Ajouter du bruit"), QStringLiteral("Add noise")},
        {"relief", QStringLiteral("Relief"), QStringLiteral("Emboss")},
        {"contours", QStringLiteral("Contours"), QStringLiteral("Edges")},
        {"lueur", QStringLiteral("Lueur des contours"), QStringLiteral("Edge glow")},
        {"croquis", QStringLiteral("Croquis"), QStringLiteral("Sketch")},
        {"mosaique", QStringLiteral("Mosaïque"), QStringLiteral("Pixelate")},
        {"hexagones", QStringLiteral("Mosaïque hexagonale"), QStringLiteral("Hexagon pixelate")},
        {"trame", QStringLiteral("Trame couleur"), QStringLiteral("Color halftone")},
        {"points", QStringLiteral("Trame de points"), QStringLiteral("Dot screen")},
        {"aberration", QStringLiteral("Aberration chromatique"), QStringLiteral("Chromatic aberration")},
        {"bombe", QStringLiteral("Bombé"), QStringLiteral("Bulge")},
        {"vignette", QStringLiteral("Vignette"), QStringLiteral("Vignette")},
        {"solarisation", QStringLiteral("Solarisation"), QStringLiteral("Solarize")},
        {"posterisation", QStringLiteral("Postérisation"), QStringLiteral("Posterize")},
        {"adoucir", QStringLiteral("Adoucir"), QStringLiteral("Smooth")},
        {"gris", QStringLiteral("Niveaux de gris"), QStringLiteral("Grayscale")},
        {"sepia", QStringLiteral("Sépia"), QStringLiteral("Sepia")},
        {"negatif", QStringLiteral("Négatif"), QStringLiteral("Negative")},
        {"niveaux_auto", QStringLiteral("Niveaux automatiques"), QStringLiteral("Auto levels")},
        {"contraste_auto", QStringLiteral("Contraste automatique"), QStringLiteral("Auto contrast")},
        {"sombres", QStringLiteral("Renforcer les tons sombres"), QStringLiteral("Deepen shadows")},
        {"clairs", QStringLiteral("Renforcer les tons clairs"), QStringLiteral("Boost highlights")},
    };
    return table;
}

QString filterLabel(const QString &key)
{
    // Whole keys are compared, case included: "flou+" does not stop at "flou", and gives "Flou
    // important" or "Strong blur".
    for (const FilterLabel &label : filterLabels())
        if (key == QLatin1String(label.key))
            return localized(label.french, label.english);
    // Reached when no entry matches, an empty key included.
    return key;
}

} // namespace lumetra
