#pragma once
// Files shipped with the program: logo, side pictures, apps pictures, fonts, icon font.

#include <QString>

namespace lumetra {

// The assets folder for a program in programFolder: "assets" beside it (the build tree, where the
// build copies it), else the data folder an installation puts it in ("../share/orvel-lumetra"
// from the program's folder); empty when neither exists.
QString assetFolderFor(const QString &programFolder);

// The absolute path of an asset, given as "assets/…" or relative to the assets folder of the
// running program.
QString assetPath(const QString &relative);

} // namespace lumetra
