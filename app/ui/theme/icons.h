#pragma once
// The one icon set of the program: the bundled Material icon font, drawn by code point.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace lumetra::icons {

// Code points of the glyphs the screens use.
inline constexpr char16_t palette = 0xE40A;
inline constexpr char16_t lightMode = 0xE518;
inline constexpr char16_t darkMode = 0xE51C;
inline constexpr char16_t settings = 0xE8B8;
inline constexpr char16_t undo = 0xE166;
inline constexpr char16_t redo = 0xE15A;
inline constexpr char16_t save = 0xE161;
inline constexpr char16_t edit = 0xE3C9;
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t close = 0xE5CD;

// Loads the font file from the assets; returns false when it is missing or unreadable (icons
// then show nothing rather than wrong letters).
bool registerIconFont();
QString iconFontFamily();
QFont iconFont(qreal pixelSize);

// Draws the glyph centred in the box.
void paintIcon(QPainter &painter, const QRectF &box, char16_t codePoint, const QColor &color, qreal pixelSize);
QIcon icon(char16_t codePoint, const QColor &color, int pixelSize);

} // namespace lumetra::icons
