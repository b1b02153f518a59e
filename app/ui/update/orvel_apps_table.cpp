#include "ui/update/orvel_apps_table.h"

namespace lumetra {

const std::vector<OrvelApp> &orvelApps()
{
    static const std::vector<OrvelApp> apps = {
        {QStringLiteral("lumetra"), QStringLiteral("ORVEL LUMETRA"), QStringLiteral("ORVEL LUMETRA"), QString(),
         QStringLiteral("Visionneuse et éditeur d'images à calques."), QStringLiteral("Image viewer and layered image editor.")},
    };
    return apps;
}

const OrvelApp *findOrvelApp(const QString &identifier)
{
    for (const OrvelApp &app : orvelApps())
        if (app.identifier == identifier)
            return &app;
    return nullptr;
}

} // namespace lumetra
