#pragma once
// Files shipped beside the program: logo, side pictures, apps pictures, fonts, icon font.

#include <QString>

namespace lumetra {

// The absolute path of an asset, given as "assets/…" or relative to the assets folder. The
// folder sits beside the executable (the build copies it there).
QString assetPath(const QString &relative);

} // namespace lumetra
