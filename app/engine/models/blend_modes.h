#pragma once
// The blend modes a layer can carry. The list below is the only one: the enum, the stored keys,
// the labels, the layer stack's composite operations and the compositor's operators are all
// expanded from it. The first 16 are offered in the layer options, in this order; the Porter-Duff
// operators after them are not offered but are kept and drawn when a project file carries them.

#include <QString>
#include <array>
#include <optional>

// X(identifier, stored key (the French label), English label, composite operation, offered), in
// the order shown to the user. The operations are the W3C names with OpenRaster's "svg:" prefix.
#define LUMETRA_BLEND_MODES(X)                                                                     \
    X(normal, "Normal", "Normal", "svg:src-over", true)                                            \
    X(multiply, "Produit", "Multiply", "svg:multiply", true)                                       \
    X(overlay, "Superposition", "Overlay", "svg:overlay", true)                                    \
    X(screen, "Écran", "Screen", "svg:screen", true)                                               \
    X(softLight, "Lumière douce", "Soft light", "svg:soft-light", true)                            \
    X(hardLight, "Lumière crue", "Hard light", "svg:hard-light", true)                             \
    X(colorDodge, "Densité couleur -", "Color dodge", "svg:color-dodge", true)                     \
    X(colorBurn, "Densité couleur +", "Color burn", "svg:color-burn", true)                        \
    X(difference, "Différence", "Difference", "svg:difference", true)                              \
    X(lighten, "Éclaircir", "Lighten", "svg:lighten", true)                                        \
    X(darken, "Assombrir", "Darken", "svg:darken", true)                                           \
    X(color, "Couleur", "Color", "svg:color", true)                                                \
    X(luminosity, "Luminosité", "Luminosity", "svg:luminosity", true)                              \
    X(exclusion, "Exclusion", "Exclusion", "svg:exclusion", true)                                  \
    X(hue, "Teinte", "Hue", "svg:hue", true)                                                       \
    X(saturation, "Saturation", "Saturation", "svg:saturation", true)                              \
    X(plus, "Addition", "Add", "svg:plus", false)                                                  \
    X(destinationIn, "Destination dans", "Destination in", "svg:dst-in", false)                    \
    X(destinationOut, "Destination hors", "Destination out", "svg:dst-out", false)                 \
    X(sourceAtop, "Source au-dessus", "Source atop", "svg:src-atop", false)                        \
    X(destinationAtop, "Destination au-dessus", "Destination atop", "svg:dst-atop", false)

namespace lumetra {

enum class BlendMode {
#define LUMETRA_BLEND_ENUM(name, key, english, op, offered) name,
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_ENUM)
#undef LUMETRA_BLEND_ENUM
};

inline constexpr int kBlendModeCount = 0
#define LUMETRA_BLEND_COUNT(name, key, english, op, offered) +1
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_COUNT)
#undef LUMETRA_BLEND_COUNT
    ;

inline constexpr int kOfferedBlendModeCount = 0
#define LUMETRA_BLEND_OFFERED(name, key, english, op, offered) +(offered ? 1 : 0)
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_OFFERED)
#undef LUMETRA_BLEND_OFFERED
    ;

// The modes the layer options list, in their order.
const std::array<BlendMode, kOfferedBlendModeCount> &blendModes();
// Every mode, the offered ones first.
const std::array<BlendMode, kBlendModeCount> &allBlendModes();
bool isOffered(BlendMode mode);

// The key stored in document files (the French label).
QString blendKey(BlendMode mode);

// The mode a stored key names; none for a key that is not in the list.
std::optional<BlendMode> blendModeFromKey(const QString &key);

// The mode a stored key draws with: unknown keys draw as normal (source-over).
inline BlendMode blendModeOrNormal(const QString &key) { return blendModeFromKey(key).value_or(BlendMode::normal); }

// The label to show: the French key, or the English label.
QString blendLabel(BlendMode mode, bool french);

// The layer stack's composite operation ("svg:multiply"), and the mode one names (none for an
// operation no standard defines, such as another writer's own).
QString compositeOpName(BlendMode mode);
std::optional<BlendMode> blendModeFromCompositeOp(const QString &op);

} // namespace lumetra
