/*
 * Converts between number fields and doubles independently of the system's language.
 */
#include "ui/editor/dialogs/decimal_text.h"

#include <QLocale>
#include <cmath>

namespace lumetra {

std::optional<double> parseDecimal(const QString &text)
{
    QString trimmed = text.trimmed();
    // "12,5" becomes "12.5"; text with several commas, or a comma and a point, is left as typed.
    if (trimmed.count(QLatin1Char(',')) == 1 && !trimmed.contains(QLatin1Char('.')))
        trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString wholeText(double value)
{
    const double rounded = std::round(value);
    // Rounding -0.4 gives negative zero, which would otherwise show as "-0".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

} // namespace lumetra
