/*
 * Holds the fixed description of the editor's tools as one table: icon, names in two languages,
 * letter, gesture, cursor, controls and hints. Code that needs one tool's facts looks its row up
 * by the tool's value; code that lists them walks the whole table. The label and tooltip are put
 * together from a row on demand. The table is never changed after it is built, so references to
 * its rows stay valid until the program ends.
 */
#include "ui/editor/tool_info.h"

#include "settings/localized.h"

namespace lumetra {

// The language is chosen at each call, not stored in the row, so a caller that keeps the string
// has to ask again after a language change.
QString ToolInfo::label() const
{
    return localized(french, english);
}

// In English the brush row gives "Brush  (B)", with two spaces before the bracket. It builds on
// the label and so follows the language too.
QString ToolInfo::tooltip() const
{
    return label() + QStringLiteral("  (") + letter + QLatin1Char(')');
}

// Built on the first call and shared by later ones. Rows must stand in the order of the Tool
// values, since the lookup goes by position: two swapped rows still compile but give each tool the
// other's description. Fields must be named in their declared order, and one left out takes its
// default. The letters are all different, so a new row needs an unused one. Controls combine with
// |: the airbrush has the brush's set without hardness. The rows with the brush outline cursor all
// carry the size control, and those with the shape gesture all carry the straighten hint.
const std::array<ToolInfo, kToolCount> &toolInfos()
{
    using I = EditorIcon;
    using G = ToolGesture;
    using C = ToolCursor;
    using K = ToolControl;
    using H = ToolHint;
    using S = SecondaryClick;
    // A row left out changes the array's size and stops the build.
    static const auto table = std::to_array<ToolInfo>({
        {.tool = Tool::move, .icon = I::moveArrows, .french = QStringLiteral("Déplacer / transformer"),
         .english = QStringLiteral("Move / transform"), .letter = u'V', .gesture = G::transform, .cursor = C::sizeAll},
        {.tool = Tool::hand, .icon = I::hand, .french = QStringLiteral("Main"), .english = QStringLiteral("Hand"),
         .letter = u'H', .gesture = G::pan, .cursor = C::openHand},
        {.tool = Tool::selRect, .icon = I::square, .french = QStringLiteral("Sélection rectangle"),
         .english = QStringLiteral("Rectangle selection"), .letter = u'M', .gesture = G::marquee},
        {.tool = Tool::selEllipse, .icon = I::circleOutline, .french = QStringLiteral("Sélection ellipse"),
         .english = QStringLiteral("Ellipse selection"), .letter = u'E', .gesture = G::marquee},
        {.tool = Tool::selLasso, .icon = I::freehandLoop, .french = QStringLiteral("Lasso"),
         .english = QStringLiteral("Lasso"), .letter = u'L', .gesture = G::freehand},
        {.tool = Tool::selPolygon, .icon = I::polyline, .french = QStringLiteral("Sélection polygone"),
         .english = QStringLiteral("Polygon selection"), .letter = u'P', .gesture = G::polygon,
         .hints = H::closePolygon},
        {.tool = Tool::wand, .icon = I::magicWand, .french = QStringLiteral("Baguette magique"),
         .english = QStringLiteral("Magic wand"), .letter = u'W', .gesture = G::click, .controls = K::tolerance},
        {.tool = Tool::crop, .icon = I::crop, .french = QStringLiteral("Recadrer"), .english = QStringLiteral("Crop"),
         .letter = u'C', .gesture = G::marquee, .controls = K::cropButtons},
        {.tool = Tool::pipette, .icon = I::eyedropper, .french = QStringLiteral("Pipette"),
         .english = QStringLiteral("Eyedropper"), .letter = u'I', .gesture = G::click,
         .secondaryClick = S::pickBackground, .hints = H::pickColors},
        {.tool = Tool::brush, .icon = I::brush, .french = QStringLiteral("Pinceau"), .english = QStringLiteral("Brush"),
         .letter = u'B', .gesture = G::freehand, .cursor = C::brushOutline,
         .controls = K::size | K::opacity | K::hardness | K::pressure},
        {.tool = Tool::airbrush, .icon = I::softDots, .french = QStringLiteral("Aérographe"),
         .english = QStringLiteral("Airbrush"), .letter = u'A', .gesture = G::freehand, .cursor = C::brushOutline,
         .controls = K::size | K::opacity | K::pressure},
        {.tool = Tool::eraser, .icon = I::plainWand, .french = QStringLiteral("Gomme"), .english = QStringLiteral("Eraser"),
         .letter = u'X', .gesture = G::freehand, .cursor = C::brushOutline,
         .controls = K::size | K::opacity | K::hardness | K::pressure},
        {.tool = Tool::bucket, .icon = I::paintBucket, .french = QStringLiteral("Pot de peinture"),
         .english = QStringLiteral("Paint bucket"), .letter = u'G', .gesture = G::click,
         .controls = K::opacity | K::tolerance},
        {.tool = Tool::gradient, .icon = I::gradient, .french = QStringLiteral("Dégradé"),
         .english = QStringLiteral("Gradient"), .letter = u'D', .gesture = G::shape, .controls = K::opacity | K::radial,
         .hints = H::straighten},
        {.tool = Tool::line, .icon = I::horizontalRule, .french = QStringLiteral("Ligne"), .english = QStringLiteral("Line"),
         .letter = u'N', .gesture = G::shape, .controls = K::size | K::opacity, .hints = H::straighten},
        {.tool = Tool::rect, .icon = I::rectangleOutline, .french = QStringLiteral("Rectangle"),
         .english = QStringLiteral("Rectangle"), .letter = u'R', .gesture = G::shape,
         .controls = K::size | K::opacity | K::shapeChecks, .hints = H::straighten},
        {.tool = Tool::ellipse, .icon = I::ring, .french = QStringLiteral("Ellipse"), .english = QStringLiteral("Ellipse"),
         .letter = u'O', .gesture = G::shape, .controls = K::size | K::opacity | K::shapeChecks,
         .hints = H::straighten},
        {.tool = Tool::clone, .icon = I::stamp, .french = QStringLiteral("Tampon de clonage (Alt+clic = source)"),
         .english = QStringLiteral("Clone stamp (Alt+click = source)"), .letter = u'S', .gesture = G::freehand,
         .cursor = C::brushOutline, .controls = K::size, .hints = H::cloneSource},
        {.tool = Tool::blur, .icon = I::waterDrop, .french = QStringLiteral("Flou (goutte)"),
         .english = QStringLiteral("Blur (drop)"), .letter = u'U', .gesture = G::freehand, .cursor = C::brushOutline,
         .controls = K::size},
        {.tool = Tool::text, .icon = I::textFields, .french = QStringLiteral("Texte"), .english = QStringLiteral("Text"),
         .letter = u'T', .gesture = G::click, .cursor = C::textBeam},
        {.tool = Tool::zoom, .icon = I::zoom, .french = QStringLiteral("Loupe (Alt = arrière)"),
         .english = QStringLiteral("Zoom (Alt = out)"), .letter = u'Z', .gesture = G::click, .cursor = C::zoomIn,
         .secondaryClick = S::zoomOut},
    });
    return table;
}

// Uses the tool's numeric value as the row number: 0 reads the move row, 1 the hand row. The index
// is not checked, so the value must be that of a real tool, below kToolCount; a number cast from
// elsewhere has to be tested before it gets here.
const ToolInfo &toolInfo(Tool tool)
{
    return toolInfos()[size_t(tool)];
}

} // namespace lumetra
