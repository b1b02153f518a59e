#include "models/blend_modes.h"

namespace lumetra {

const std::vector<BlendKey> &blendKeys()
{
    static const std::vector<BlendKey> keys{
        {QStringLiteral("Normal"), QStringLiteral("Normal"), BlendMode::normal},
        {QStringLiteral("Produit"), QStringLiteral("Multiply"), BlendMode::multiply},
        {QStringLiteral("Superposition"), QStringLiteral("Overlay"), BlendMode::overlay},
        {QStringLiteral("Écran"), QStringLiteral("Screen"), BlendMode::screen},
        {QStringLiteral("Lumière douce"), QStringLiteral("Soft light"), BlendMode::softLight},
        {QStringLiteral("Lumière crue"), QStringLiteral("Hard light"), BlendMode::hardLight},
        {QStringLiteral("Densité couleur -"), QStringLiteral("Color dodge"), BlendMode::colorDodge},
        {QStringLiteral("Densité couleur +"), QStringLiteral("Color burn"), BlendMode::colorBurn},
        {QStringLiteral("Différence"), QStringLiteral("Difference"), BlendMode::difference},
        {QStringLiteral("Éclaircir"), QStringLiteral("Lighten"), BlendMode::lighten},
        {QStringLiteral("Assombrir"), QStringLiteral("Darken"), BlendMode::darken},
        {QStringLiteral("Couleur"), QStringLiteral("Color"), BlendMode::color},
        {QStringLiteral("Luminosité"), QStringLiteral("Luminosity"), BlendMode::luminosity},
    };
    return keys;
}

BlendMode blendModeFor(const QString &key)
{
    for (const BlendKey &k : blendKeys())
        if (k.key == key)
            return k.mode;
    return BlendMode::normal;
}

QString blendLabel(const QString &key, bool french)
{
    if (french)
        return key;
    for (const BlendKey &k : blendKeys())
        if (k.key == key)
            return k.english;
    return key;
}

} // namespace lumetra
