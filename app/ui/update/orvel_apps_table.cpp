/*
 * Holds the fixed table of applications and the lookup by identifier. The table is built on the
 * first call and shared from then on, so findOrvelApp() can return a pointer into it. The update
 * check uses that lookup for the dialog's title and to decide whether there is anything to offer.
 */
#include "ui/update/orvel_apps_table.h"

namespace lumetra {

const std::vector<OrvelApp> &orvelApps()
{
    // Built once, even if several threads make the first call together, and const afterwards, so
    // references and pointers to its records stay valid until the program ends. The values are
    // matched to the fields by position, and all six are strings: swapping French and English
    // would still compile.
    static const std::vector<OrvelApp> apps = {
        {QStringLiteral("lumetra"), QStringLiteral("ORVEL LUMETRA"), QStringLiteral("ORVEL LUMETRA"), QString(),
         QStringLiteral("Visionneuse et éditeur d'images à calques, avec filtres et textes stylés."),
         QStringLiteral("Image viewer and layered image editor, with filters and styled text.")},
        {QStringLiteral("nota"), QStringLiteral("ORVEL NOTA"), QStringLiteral("ORVEL NOTA"), QString(),
         QStringLiteral("Des notes rapides, rangées en carnets et retrouvées en un instant."),
         QStringLiteral("Quick notes, sorted into notebooks and found again in an instant.")},
        {QStringLiteral("cadenza"), QStringLiteral("ORVEL CADENZA"), QStringLiteral("ORVEL CADENZA"), QString(),
         QStringLiteral("Un lecteur de musique avec bibliothèque, listes de lecture et égaliseur."),
         QStringLiteral("A music player with a library, playlists and an equaliser.")},
        {QStringLiteral("vidora"), QStringLiteral("ORVEL VIDORA"), QStringLiteral("ORVEL VIDORA"), QString(),
         QStringLiteral("Un lecteur vidéo léger qui ouvre la plupart des formats et des sous-titres."),
         QStringLiteral("A lightweight video player that opens most formats and subtitles.")},
        {QStringLiteral("archiva"), QStringLiteral("ORVEL ARCHIVA"), QStringLiteral("ORVEL ARCHIVA"), QString(),
         QStringLiteral("Compresse et extrait les archives ZIP, 7z et TAR en un clic."),
         QStringLiteral("Compresses and extracts ZIP, 7z and TAR archives in one click.")},
        {QStringLiteral("scriptor"), QStringLiteral("ORVEL SCRIPTOR"), QStringLiteral("ORVEL SCRIPTOR"), QString(),
         QStringLiteral("Un éditeur de texte à onglets avec coloration syntaxique."),
         QStringLiteral("A tabbed text editor with syntax highlighting.")},
        {QStringLiteral("captura"), QStringLiteral("ORVEL CAPTURA"), QStringLiteral("ORVEL CAPTURA"), QString(),
         QStringLiteral("Des captures d'écran d'une zone, d'une fenêtre ou de l'écran entier, prêtes à annoter."),
         QStringLiteral("Screenshots of a region, a window or the whole screen, ready to annotate.")},
        {QStringLiteral("tempora"), QStringLiteral("ORVEL TEMPORA"), QStringLiteral("ORVEL TEMPORA"), QString(),
         QStringLiteral("Minuteurs, chronomètre et rappels pour rythmer la journée."),
         QStringLiteral("Timers, a stopwatch and reminders to pace your day.")},
    };
    return apps;
}

const OrvelApp *findOrvelApp(const QString &identifier)
{
    // Iterates by reference, so the address returned is that of the table's own record and not of
    // a loop copy. The comparison is exact, including case: "nota" is found, "Nota" is not. The
    // first match wins, so identifiers must stay unique.
    for (const OrvelApp &app : orvelApps())
        if (app.identifier == identifier)
            return &app;
    // An ordinary result that callers have to test before using the record.
    return nullptr;
}

} // namespace lumetra
