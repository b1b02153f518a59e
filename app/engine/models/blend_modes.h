#pragma once
// The 13 blend modes a layer can carry, in the order the layer options list them. The list below
// is the only one: the enum, the stored keys, the labels and the compositor's operators are all
// expanded from it.

#include <QString>
#include <array>
#include <optional>

// X(identifier, stored key (the French label), English label), in the order shown to the user.
#define LUMETRA_BLEND_MODES(X)                                                                     \
    X(normal, "Normal", "Normal")                                                                  \
    X(multiply, "Produit", "Multiply")                                                             \
    X(overlay, "Superposition", "Overlay")                                                         \
    X(screen, "Écran", "Screen")                                                                   \
    X(softLight, "Lumière douce", "Soft light")                                                    \
    X(hardLight, "Lumière crue", "Hard light")                                                     \
    X(colorDodge, "Densité couleur -", "Color dodge")                                              \
    X(colorBurn, "Densité couleur +", "Color burn")                                                \
    X(difference, "Différence", "Difference")                                                      \
    X(lighten, "Éclaircir", "Lighten")                                                             \
    X(darken, "Assombrir", "Darken")                                                               \
    X(color, "Couleur", "Color")                                                                   \
    X(luminosity, "Luminosité", "Luminosity")

namespace lumetra {

enum class BlendMode {
#define LUMETRA_BLEND_ENUM(name, key, english) name,
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_ENUM)
#undef LUMETRA_BLEND_ENUM
};

inline constexpr int kBlendModeCount = 0
#define LUMETRA_BLEND_COUNT(name, key, english) +1
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_COUNT)
#undef LUMETRA_BLEND_COUNT
    ;

// Every mode in the order the layer options list them.
const std::array<BlendMode, kBlendModeCount> &blendModes();

// The key stored in document files (the French label).
QString blendKey(BlendMode mode);

// The mode a stored key names; none for a key that is not in the list.
std::optional<BlendMode> blendModeFromKey(const QString &key);

// The mode a stored key draws with: unknown keys draw as normal (source-over).
inline BlendMode blendModeOrNormal(const QString &key) { return blendModeFromKey(key).value_or(BlendMode::normal); }

// The label to show: the French key, or the English label.
QString blendLabel(BlendMode mode, bool french);

} // namespace lumetra
