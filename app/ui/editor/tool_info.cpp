#include "ui/editor/tool_info.h"

#include "settings/localized.h"

namespace lumetra {

QString ToolInfo::label() const
{
    return localized(french, english);
}

QString ToolInfo::tooltip() const
{
    return label() + QStringLiteral("  (") + letter + QLatin1Char(')');
}

const std::array<ToolInfo, kToolCount> &toolInfos()
{
    using I = EditorIcon;
    static const std::array<ToolInfo, kToolCount> table{{
        {Tool::move, I::moveArrows, QStringLiteral("Déplacer / transformer"), QStringLiteral("Move / transform"), u'V'},
        {Tool::hand, I::hand, QStringLiteral("Main"), QStringLiteral("Hand"), u'H'},
        {Tool::selRect, I::square, QStringLiteral("Sélection rectangle"), QStringLiteral("Rectangle selection"), u'M'},
        {Tool::selEllipse, I::circleOutline, QStringLiteral("Sélection ellipse"), QStringLiteral("Ellipse selection"), u'E'},
        {Tool::selLasso, I::freehandLoop, QStringLiteral("Lasso"), QStringLiteral("Lasso"), u'L'},
        {Tool::selPolygon, I::polyline, QStringLiteral("Sélection polygone"), QStringLiteral("Polygon selection"), u'P'},
        {Tool::wand, I::magicWand, QStringLiteral("Baguette magique"), QStringLiteral("Magic wand"), u'W'},
        {Tool::crop, I::crop, QStringLiteral("Recadrer"), QStringLiteral("Crop"), u'C'},
        {Tool::pipette, I::eyedropper, QStringLiteral("Pipette"), QStringLiteral("Eyedropper"), u'I'},
        {Tool::brush, I::brush, QStringLiteral("Pinceau"), QStringLiteral("Brush"), u'B'},
        {Tool::airbrush, I::softDots, QStringLiteral("Aérographe"), QStringLiteral("Airbrush"), u'A'},
        {Tool::eraser, I::plainWand, QStringLiteral("Gomme"), QStringLiteral("Eraser"), u'X'},
        {Tool::bucket, I::paintBucket, QStringLiteral("Pot de peinture"), QStringLiteral("Paint bucket"), u'G'},
        {Tool::gradient, I::gradient, QStringLiteral("Dégradé"), QStringLiteral("Gradient"), u'D'},
        {Tool::line, I::horizontalRule, QStringLiteral("Ligne"), QStringLiteral("Line"), u'N'},
        {Tool::rect, I::rectangleOutline, QStringLiteral("Rectangle"), QStringLiteral("Rectangle"), u'R'},
        {Tool::ellipse, I::ring, QStringLiteral("Ellipse"), QStringLiteral("Ellipse"), u'O'},
        {Tool::clone, I::stamp, QStringLiteral("Tampon de clonage (Alt+clic = source)"),
         QStringLiteral("Clone stamp (Alt+click = source)"), u'S'},
        {Tool::blur, I::waterDrop, QStringLiteral("Flou (goutte)"), QStringLiteral("Blur (drop)"), u'U'},
        {Tool::text, I::textFields, QStringLiteral("Texte"), QStringLiteral("Text"), u'T'},
        {Tool::zoom, I::zoom, QStringLiteral("Loupe (Alt = arrière)"), QStringLiteral("Zoom (Alt = out)"), u'Z'},
    }};
    return table;
}

const ToolInfo &toolInfo(Tool tool)
{
    for (const ToolInfo &info : toolInfos())
        if (info.tool == tool)
            return info;
    return toolInfos().front();
}

} // namespace lumetra
