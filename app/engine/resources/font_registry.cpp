/*
 * Loads the bundled font files into the application's font database, once per process, and
 * collects the family names they bring. Substitutes for the two classic families are set up last,
 * because that step asks the database what is already there. The three gallery lists are fixed
 * names, independent of which files really loaded.
 */
#include "resources/font_registry.h"

#include "resources/assets.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace lumetra {

namespace {

// Where a classic family is absent, a metric-compatible family stands in (both are bundled).
void substituteClassic(const QString &family, const QString &standIn)
{
    // The database lists system and application fonts together, so a family from either source
    // keeps its own name and gets no substitute.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return;
    if (!QFont::substitutes(family).contains(standIn))
        QFont::insertSubstitution(family, standIn);
}

} // namespace

QStringList registerBundledFonts()
{
    // Registration happens once per process; later calls report the same families.
    static QStringList families;
    static bool done = false;
    if (done)
        return families;
    // Set before the folder is read, so a first call that finds no fonts is not retried: later
    // calls return the same empty list.
    done = true;

    const QDir folder(assetPath(QStringLiteral("fonts")));
    // Sorting by name fixes the registration order, and with it the order of the returned
    // families.
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // A file that fails to load is skipped: its family falls back to the system's fonts.
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id < 0)
            continue;
        // One file can hold several families, and several files (a regular and a bold, say) can
        // share one, so each name is added once.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    substituteClassic(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    substituteClassic(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    return families;
}

const QStringList &classicFamilies()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const QStringList list{QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
    return list;
}

const QStringList &latinCalligraphyFamilies()
{
    static const QStringList list{
        QStringLiteral("Great Vibes"),         QStringLiteral("Pinyon Script"),
        QStringLiteral("Alex Brush"),          QStringLiteral("Parisienne"),
        QStringLiteral("Allura"),              QStringLiteral("Italianno"),
        QStringLiteral("MonteCarlo"),          QStringLiteral("Corinthia"),
        QStringLiteral("Petit Formal Script"), QStringLiteral("Tangerine"),
        QStringLiteral("Imperial Script"),     QStringLiteral("Luxurious Script"),
        QStringLiteral("Ballet"),              QStringLiteral("Sacramento"),
        QStringLiteral("Dancing Script"),      QStringLiteral("Kaushan Script"),
        QStringLiteral("Mrs Saint Delafield"), QStringLiteral("Monsieur La Doulaise"),
    };
    return list;
}

const QStringList &arabicCalligraphyFamilies()
{
    static const QStringList list{
        QStringLiteral("Aref Ruqaa"), QStringLiteral("Amiri"),  QStringLiteral("Reem Kufi"),
        QStringLiteral("Rakkas"),     QStringLiteral("Marhey"), QStringLiteral("Kufam"),
        QStringLiteral("Qahiri"),     QStringLiteral("Gulzar"), QStringLiteral("Mirza"),
        QStringLiteral("Vibes"),      QStringLiteral("Blaka"),  QStringLiteral("Noto Nastaliq Urdu"),
    };
    return list;
}

} // namespace lumetra
