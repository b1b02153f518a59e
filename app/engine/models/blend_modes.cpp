/*
 * Expands the macro list of blend modes into tables and answers lookups from them. Enum value,
 * label row and list position are the same number because all come from that list in one order, so
 * a mode indexes its row directly, while lookups by key or operation scan the rows.
 */
#include "models/blend_modes.h"

namespace lumetra {

namespace {

struct Labels {
    QString key; // stored value, the French label
    QString english;
    QString op;
    bool offered;
};

const std::array<Labels, kBlendModeCount> &labels()
{
    static const std::array<Labels, kBlendModeCount> table{{
#define LUMETRA_BLEND_LABELS(name, key, english, op, offered)                                     \
    {QStringLiteral(key), QStringLiteral(english), QStringLiteral(op), offered},
        LUMETRA_BLEND_MODES(LUMETRA_BLEND_LABELS)
#undef LUMETRA_BLEND_LABELS
    }};
    return table;
}

} // namespace

const std::array<BlendMode, kBlendModeCount> &allBlendModes()
{
    static constexpr std::array<BlendMode, kBlendModeCount> modes{
#define LUMETRA_BLEND_LIST(name, key, english, op, offered) BlendMode::name,
        LUMETRA_BLEND_MODES(LUMETRA_BLEND_LIST)
#undef LUMETRA_BLEND_LIST
    };
    return modes;
}

const std::array<BlendMode, kOfferedBlendModeCount> &blendModes()
{
    // The array's size counts the same offered flags that this filter tests, so n ends exactly at
    // that size and no slot keeps its initial zero value, which would read as normal.
    static const std::array<BlendMode, kOfferedBlendModeCount> modes = [] {
        std::array<BlendMode, kOfferedBlendModeCount> offered{};
        size_t n = 0;
        for (BlendMode mode : allBlendModes())
            if (isOffered(mode))
                offered[n++] = mode;
        return offered;
    }();
    return modes;
}

bool isOffered(BlendMode mode) { return labels()[size_t(mode)].offered; }

QString blendKey(BlendMode mode) { return labels()[size_t(mode)].key; }

std::optional<BlendMode> blendModeFromKey(const QString &key)
{
    // The comparison is exact, case and accents included: "Produit" gives multiply, "produit"
    // gives nothing.
    for (BlendMode mode : allBlendModes())
        if (labels()[size_t(mode)].key == key)
            return mode;
    return std::nullopt;
}

QString blendLabel(BlendMode mode, bool french)
{
    const Labels &l = labels()[size_t(mode)];
    return french ? l.key : l.english;
}

QString compositeOpName(BlendMode mode) { return labels()[size_t(mode)].op; }

std::optional<BlendMode> blendModeFromCompositeOp(const QString &op)
{
    for (BlendMode mode : allBlendModes())
        if (labels()[size_t(mode)].op == op)
            return mode;
    return std::nullopt;
}

} // namespace lumetra
