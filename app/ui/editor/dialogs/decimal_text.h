#pragma once
// Reading the number fields of the dialogs.

#include <QString>
#include <optional>

namespace lumetra {

// The decimal number a field holds: surrounding spaces are ignored and a comma may stand for the
// point (French keyboards). Nothing for empty text, letters, "NaN" or infinities.
std::optional<double> parseDecimal(const QString &text);

// A whole number as a field shows it, halves rounded away from zero.
QString wholeText(double value);

} // namespace lumetra
