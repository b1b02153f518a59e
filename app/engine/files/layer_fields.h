#pragma once
// The layer fields of a document description, one line each: the JSON key, the member it holds
// and, for a number the editor sets with a control, that control's range. The description's
// reader and writer go through these lines, and a project's attributes are the description's
// fields, so a field listed here is read, written and kept by both formats. Each table names every
// member of its record (layer_fields.cpp does not compile otherwise); a text's layoutSize alone is
// measured, never stored.

#include "files/field_limits.h"
#include "models/adjust.h"
#include "models/layers.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace lumetra {

// A value outside the range of the editor's control is refused on reading: the renderer's memory
// and time grow with blurs, sizes and offsets, and no document the editor makes goes beyond them.
// The fields no control sets (position, scale, rotation) have the bounds of field_limits.h.
using Range = FieldRange;
constexpr Range kOpacity{0, 1};
constexpr Range kShadowBlur{0, 80};
constexpr Range kShadowOffset{-100, 100};
constexpr Range kUnit{-1, 1};
constexpr Range kHue{-180, 180};
constexpr Range kBlur{0, 30};
constexpr Range kStrength{0, 1};
constexpr Range kFontSize{1, 600};
constexpr Range kLetterSpacing{-10, 60};
constexpr Range kLineHeight{0.6, 3};
constexpr Range kOutlineWidth{0, 40};
constexpr Range kBoxRadius{0, 200};
constexpr Range kBoxPadding{0, 150};
constexpr Range kTextShadowOffset{-60, 60};

// One field of Record. In JSON a number, true/false, a string, a colour "#AARRGGBB", a colour or
// null, a blend key (unknown keys read as normal), an alignment name or a list of shadow objects.
template <class Record>
struct Field {
    const char *key;
    std::variant<double Record::*, bool Record::*, QString Record::*, Color Record::*, OptColor Record::*,
                 BlendMode Record::*, TextAlign Record::*, std::vector<TextShadowSpec> Record::*>
        member;
    std::optional<Range> range = std::nullopt; // numbers only
};

// In the order the reader takes them, which decides the error named when several are wrong.
inline constexpr Field<LayerBase> kLayerBaseFields[] = {
    {"x", &LayerBase::x, kPositionRange},
    {"y", &LayerBase::y, kPositionRange},
    {"scale", &LayerBase::scale, kScaleRange},
    {"rotation", &LayerBase::rotation, kRotationRange},
    {"opacity", &LayerBase::opacity, kOpacity},
    {"visible", &LayerBase::visible},
    {"blend", &LayerBase::blend},
    {"flipH", &LayerBase::flipH},
    {"flipV", &LayerBase::flipV},
    {"shadowColor", &LayerBase::shadowColor},
    {"shadowBlur", &LayerBase::shadowBlur, kShadowBlur},
    {"shadowDx", &LayerBase::shadowDx, kShadowOffset},
    {"shadowDy", &LayerBase::shadowDy, kShadowOffset},
    {"otherOp", &LayerBase::otherOp},
};

// An image layer's "adjust" object.
inline constexpr Field<Adjust> kAdjustFields[] = {
    {"brightness", &Adjust::brightness, kUnit},
    {"contrast", &Adjust::contrast, kUnit},
    {"saturation", &Adjust::saturation, kUnit},
    {"hue", &Adjust::hue, kHue},
    {"warmth", &Adjust::warmth, kUnit},
    {"blur", &Adjust::blur, kBlur},
    {"preset", &Adjust::preset},
    {"strength", &Adjust::strength, kStrength},
};

inline constexpr Field<TextLayerStyle> kTextLayerStyleFields[] = {
    {"font", &TextLayerStyle::font},
    {"fontSize", &TextLayerStyle::fontSize, kFontSize},
    {"bold", &TextLayerStyle::bold},
    {"italic", &TextLayerStyle::italic},
    {"align", &TextLayerStyle::align},
    {"letterSpacing", &TextLayerStyle::letterSpacing, kLetterSpacing},
    {"lineHeight", &TextLayerStyle::lineHeight, kLineHeight},
    {"color", &TextLayerStyle::color},
    {"color2", &TextLayerStyle::color2},
    {"outlineColor", &TextLayerStyle::outlineColor},
    {"outlineWidth", &TextLayerStyle::outlineWidth, kOutlineWidth},
    {"outline2Color", &TextLayerStyle::outline2Color},
    {"outline2Width", &TextLayerStyle::outline2Width, kOutlineWidth},
    {"boxColor", &TextLayerStyle::boxColor},
    {"boxRadius", &TextLayerStyle::boxRadius, kBoxRadius},
    {"boxPadding", &TextLayerStyle::boxPadding, kBoxPadding},
    {"curve", &TextLayerStyle::curve, kUnit},
    {"preset", &TextLayerStyle::preset},
    {"shadows", &TextLayerStyle::shadows},
};

// One object of a text's "shadows" list.
inline constexpr Field<TextShadowSpec> kTextShadowFields[] = {
    {"color", &TextShadowSpec::color},
    {"dx", &TextShadowSpec::dx, kTextShadowOffset},
    {"dy", &TextShadowSpec::dy, kTextShadowOffset},
    {"blur", &TextShadowSpec::blur, kShadowBlur},
};

// How a field's value shows in JSON, so that text standing for it can be read back as that.
enum class JsonKind { number, boolean, text, colorOrNull, list };

// The kind of a key of the layer tables (base, image or text), or of the adjustment's; nothing for
// a key no table has.
std::optional<JsonKind> layerFieldKind(const QString &key);
std::optional<JsonKind> adjustFieldKind(const QString &key);

} // namespace lumetra
