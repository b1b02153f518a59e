/*
 * Translates blend modes to composite operation names and back by scanning one table, so the two
 * directions cannot disagree. Matching is exact, including case and prefix, and a mode missing
 * from the table is written as source-over.
 */
#include "project/composite_ops.h"

#include <array>
#include <utility>

namespace lumetra {

namespace {
// The length is kBlendModeCount: a row beyond that count does not compile.
constexpr std::array<std::pair<BlendMode, const char *>, kBlendModeCount> kOps{{
    {BlendMode::normal, "svg:src-over"},
    {BlendMode::multiply, "svg:multiply"},
    {BlendMode::overlay, "svg:overlay"},
    {BlendMode::screen, "svg:screen"},
    {BlendMode::softLight, "svg:soft-light"},
    {BlendMode::hardLight, "svg:hard-light"},
    {BlendMode::colorDodge, "svg:color-dodge"},
    {BlendMode::colorBurn, "svg:color-burn"},
    {BlendMode::difference, "svg:difference"},
    {BlendMode::lighten, "svg:lighten"},
    {BlendMode::darken, "svg:darken"},
    {BlendMode::color, "svg:color"},
    {BlendMode::luminosity, "svg:luminosity"},
}};
} // namespace

QString compositeOp(BlendMode mode)
{
    for (const auto &[m, op] : kOps)
        if (m == mode)
            return QLatin1String(op);
    return QStringLiteral("svg:src-over");
}

BlendMode blendModeFromCompositeOp(const QString &op)
{
    for (const auto &[mode, name] : kOps)
        if (op == QLatin1String(name))
            return mode;
    return BlendMode::normal;
}

} // namespace lumetra
