#include "models/blend_modes.h"

namespace lumetra {

namespace {

struct Labels {
    QString key; // stored value, the French label
    QString english;
};

const std::array<Labels, kBlendModeCount> &labels()
{
    static const std::array<Labels, kBlendModeCount> table{{
#define LUMETRA_BLEND_LABELS(name, key, english) {QStringLiteral(key), QStringLiteral(english)},
        LUMETRA_BLEND_MODES(LUMETRA_BLEND_LABELS)
#undef LUMETRA_BLEND_LABELS
    }};
    return table;
}

} // namespace

const std::array<BlendMode, kBlendModeCount> &blendModes()
{
    static constexpr std::array<BlendMode, kBlendModeCount> modes{
#define LUMETRA_BLEND_LIST(name, key, english) BlendMode::name,
        LUMETRA_BLEND_MODES(LUMETRA_BLEND_LIST)
#undef LUMETRA_BLEND_LIST
    };
    return modes;
}

QString blendKey(BlendMode mode) { return labels()[size_t(mode)].key; }

std::optional<BlendMode> blendModeFromKey(const QString &key)
{
    for (BlendMode mode : blendModes())
        if (labels()[size_t(mode)].key == key)
            return mode;
    return std::nullopt;
}

QString blendLabel(BlendMode mode, bool french)
{
    const Labels &l = labels()[size_t(mode)];
    return french ? l.key : l.english;
}

} // namespace lumetra
