#pragma once
// The display names of the application colours, in the current language.

#include <QString>

namespace lumetra {

// "Violet"/"Purple", "Bleu"/"Blue", …; the key itself when it is not a palette name.
QString accentDisplayName(const QString &key);

} // namespace lumetra
