/*
 * Sets one line of text on a circular arc. The text is flattened to one line, each character is
 * laid out alone, and the summed widths with the curve's size give the radius. A second pass over
 * those widths turns each character's distance along the line into an angle and a placement.
 */
#include "render/text/text_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumetra {

namespace {

QString asOneLine(const QString &text)
{
    QString line = text.isEmpty() ? QStringLiteral(" ") : text;
    // Replaced before the single characters below, so that a Windows line break becomes one space,
    // not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &ch : line)
        if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = u' ';
    return line;
}

} // namespace

ArcText layOutOnArc(const TextLayer &layer, const TextStyle &style, double outlineReach)
{
    ArcText arc;
    const QStringList characters = userCharacters(asOneLine(layer.text));
    std::vector<double> widths;
    double total = 0;
    for (const QString &character : characters) {
        arc.characters.push_back(layOutText(layer, character, style));
        widths.push_back(arc.characters.back().size.width());
        total += widths.back();
    }

    const double c = style.fontSize * style.lineHeight;
    const double angle = std::abs(layer.curve) * std::numbers::pi * 1.6;
    const double radius = std::max(total / angle, c);
    const double drawnAngle = std::min(angle, 1.99 * std::numbers::pi);
    const double rise = (1 - std::cos(drawnAngle / 2)) * radius;
    arc.layoutSize = QSizeF(2 * radius * std::sin(drawnAngle / 2) + c + 2 * outlineReach,
                            1.2 * c + rise + 2 * outlineReach);

    const bool arch = layer.curve > 0;
    // Changing sign mirrors the circle's centre across local y = 0.
    const double pivot = (radius - rise / 2 + c / 2) * (arch ? 1 : -1);
    double offset = -total / 2; // left edge of the next character from the middle of the line
    for (double width : widths) {
        // Arc length over radius, in radians: widths 10 and 30 on radius 100 have middles at −15
        // and 5, so −0.15 and 0.05.
        double theta = radius > 0 ? (width / 2 + offset) / radius : 0;
        if (!arch)
            theta = -theta;
        // Each call applies before the earlier ones: the character is centred on the origin,
        // pushed out to the circle, turned, then moved with the centre.
        QTransform placement;
        placement.translate(0, pivot);
        placement.rotateRadians(theta);
        placement.translate(0, arch ? -radius : radius);
        placement.translate(-width / 2, -c / 2);
        arc.placements.push_back(placement);
        offset += width;
    }
    return arc;
}

} // namespace lumetra
