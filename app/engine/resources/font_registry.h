#pragma once
// The font families the text panel offers are shipped as files beside the program, so that text
// looks the same on every machine. They must be registered before any text is laid out.

#include <QString>
#include <QStringList>

namespace lumetra {

// Registers every font file of the assets' fonts folder with the application's font database and
// makes "Arial" and "Times New Roman" fall back to their metric-compatible stand-ins where the
// system lacks them. Safe to call more than once; returns the families now available from the
// bundled files (empty when the folder is missing: text then draws with the system's fonts).
QStringList registerBundledFonts();

// The gallery's families in display order: the two classics, the Latin then the Arabic calligraphies.
const QStringList &classicFamilies();
const QStringList &latinCalligraphyFamilies();
const QStringList &arabicCalligraphyFamilies();

} // namespace lumetra
