#pragma once
// The interface language's choice between a French and an English text.

#include <QString>

namespace lumetra {

// The French text when the interface language is "fr", the English one otherwise. Not named
// tr: inside QObject methods an unqualified tr would silently pick Qt's.
QString localized(const QString &fr, const QString &en);

} // namespace lumetra
