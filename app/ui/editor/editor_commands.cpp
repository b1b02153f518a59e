/*
 * Builds the table of commands that the menus and the key map read. Fixed rows come first, then
 * rows generated for the arrow keys, the tool letters and the filters, and a last pass wraps each
 * action in PageOperations::run. A row holds no state of its own: its enabled test, changing label
 * and tick ask the controller or the settings at the moment they are called, and its action goes
 * to one of the four targets. Readers find a row by identifier through at(), take its text from
 * label() and show its key through shortcutText().
 */
#include "ui/editor/editor_commands.h"

#include "controller/editor_controller.h"
#include "render/filters/filter_registry.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/file_flows.h"
#include "ui/editor/page_operations.h"
#include "ui/editor/tool_info.h"

#include <numbers>
#include <stdexcept>

namespace lumetra {

// The text is worked out at each call and not stored. A widget that keeps a copy, as a menu item
// does, has to ask again after the language or the state behind changingLabel has changed.
QString EditorCommand::label() const { return changingLabel ? changingLabel() : localized(french, english); }

// Writes the modifiers in a fixed order, Ctrl, Alt, Shift, Meta, whatever order they were combined
// in, then the key, and joins them with plus signs. Ctrl with Delete gives the parts "Ctrl" and
// "Suppr" in French, so "Ctrl+Suppr". Only the first combination of the sequence is read: a
// binding of two strokes would show its first stroke alone.
QString shortcutText(const QKeySequence &key)
{
    // An empty sequence means a command without a key, and gives an empty string rather than the
    // name of a key that does not exist.
    if (key.isEmpty())
        return {};
    // Bindings are one key with its modifiers; the keys a French keyboard names otherwise are
    // named as the hints name them.
    const QKeyCombination combination = key[0];
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QStringList parts;
    if (mods & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (mods & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    // Shift is the one modifier whose name depends on the language; the others read the same in
    // French and English.
    if (mods & Qt::ShiftModifier)
        parts << localized(QStringLiteral("Maj"), QStringLiteral("Shift"));
    if (mods & Qt::MetaModifier)
        parts << QStringLiteral("Meta");
    switch (combination.key()) {
    // Return is the main keyboard's key and Enter the keypad's. Qt counts them as two keys, but
    // both are shown under one name.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        parts << localized(QStringLiteral("Entrée"), QStringLiteral("Enter"));
        break;
    case Qt::Key_Delete:
        parts << localized(QStringLiteral("Suppr"), QStringLiteral("Delete"));
        break;
    case Qt::Key_Escape:
        parts << localized(QStringLiteral("Échap"), QStringLiteral("Esc"));
        break;
    default:
        // Portable text gives the same name on each platform and is not translated, so F6 reads
        // "F6" in both languages. A key that needs a French name has to get a case above.
        parts << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    }
    return parts.join(QLatin1Char('+'));
}

// The table and the menu bar both build a filter's identifier here. If one of them wrote the
// prefix itself and the two came to differ, at() would throw while the menus are being built.
QString filterCommandId(const QString &key) { return QStringLiteral("filter.") + key; }

namespace {

using I = EditorIcon;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// The result is a sequence of exactly one combination, which is the form shortcutText() reads
// back.
QKeySequence keys(Qt::KeyboardModifiers modifiers, Qt::Key key) { return QKeySequence(QKeyCombination(modifiers, key)); }
QKeySequence keys(Qt::Key key) { return QKeySequence(QKeyCombination(key)); }

} // namespace

// The lambdas capture the four targets and not t, so the struct may be a temporary, but the
// targets have to outlive the table. The wrapping pass has to stay the last step: a row added
// after it would run its action outside page.run(), and a failure there would not be reported to
// the user. The vector should not change once it is built, because the menu bar and the key map
// keep references to its rows.
EditorCommands::EditorCommands(const CommandTargets &t)
{
    EditorController &c = t.controller;
    FileFlows &files = t.files;
    PageOperations &page = t.page;
    CanvasLink &canvas = t.canvas;
    // These tests are shared by many rows and are run whenever a menu asks. The key map calls an
    // action without asking them, so an action that has a key must also cope with the test being
    // false, for example with no layer selected.
    const auto layer = [&c] { return c.selected() != nullptr; };
    // Casting a null pointer gives null, so this is false both when nothing is selected and when
    // the selected layer is of another kind.
    const auto image = [&c] { return std::dynamic_pointer_cast<ImageLayer>(c.selected()) != nullptr; };
    const auto selection = [&c] { return c.doc.selection.has_value(); };
    // True when a piece is already floating, or when one could be lifted for the flip to work on.
    const auto pieceOrLift = [&c] { return c.floating() || c.canLift(); };
    // Makes the action that switches to a given tool. The tool is captured by value, because the
    // parameter is gone by the time the action runs.
    const auto tool = [&canvas](Tool tool) { return [&canvas, tool] { canvas.setTool(tool); }; };
    // A quarter turn in radians, about 1.5708. The clockwise rows pass it as it is and the
    // counter-clockwise row passes its negative; document rotation counts quarter turns instead,
    // so 3 there stands for one turn counter-clockwise. The lambdas copy it, since it is a local
    // of this constructor.
    const double quarter = std::numbers::pi / 2;

    // Each row gives its values in the order of EditorCommand's fields: identifier, French,
    // English, icon, key, enabled test, action, then optionally the changing label, the tick and
    // the second key. A field inserted in the middle of the struct would shift them all, which is
    // why edit.redo writes two empty values before its second key. A key may stand on one row
    // only: when two shortcuts in the same place share a sequence, Qt reports it as ambiguous
    // instead of activating either, and neither action would run.
    m_commands = {
        // File
        {"file.new", "Nouveau…", "New…", I::newNote, keys(ctrl, Qt::Key_N), {}, [&files] { files.newDoc(); }},
        {"file.open", "Ouvrir…", "Open…", I::openFolder, keys(ctrl, Qt::Key_O), {}, [&files] { files.open(); }},
        {"file.openInViewer", "Ouvrir dans la visionneuse…", "Open in viewer…", I::photoLibrary, {}, {},
         [&files] { files.openInViewer(); }},
        {"file.addImage", "Ajouter une image en calque…", "Add image as layer…", I::addPhoto, {}, {},
         [&files] { files.addImage(); }},
        {"file.save", "Enregistrer sous…", "Save as…", I::save, keys(ctrl, Qt::Key_S), {}, [&files] { files.save(); }},
        {"file.saveProject", "Enregistrer le projet…", "Save project…", I::save, keys(ctrl | shift, Qt::Key_S), {},
         [&files] { files.saveProject(); }},
        {"file.saveProjectWithoutHistory", "Enregistrer le projet sans l'historique", "Save project without history",
         I::save, {}, {}, [&files] { files.saveProject({}, false); }},
        {"file.quit", "Quitter", "Quit", {}, keys(ctrl, Qt::Key_Q), {}, [&page] { page.quit(); }},
        // Edit
        {"edit.undo", "Annuler", "Undo", I::undo, keys(ctrl, Qt::Key_Z), [&c] { return c.canUndo(); }, [&c] { c.undo(); }},
        {"edit.redo", "Rétablir", "Redo", I::redo, keys(ctrl, Qt::Key_Y), [&c] { return c.canRedo(); }, [&c] { c.redo(); },
         {}, {}, keys(ctrl | shift, Qt::Key_Z)},
        {"edit.history", "Historique…", "History…", {}, keys(Qt::Key_F8), {}, [&page] { page.history(); }},
        {"edit.repeatFilter", "Répéter le dernier filtre", "Repeat last filter", {}, keys(ctrl, Qt::Key_K),
         [&c] { return c.lastFilter.has_value(); }, [&page] { page.repeatFilter(); }},
        {"edit.cut", "Couper", "Cut", I::scissors, keys(ctrl, Qt::Key_X), image, [&page] { page.cut(); }},
        {"edit.copy", "Copier", "Copy", I::copy, keys(ctrl, Qt::Key_C), layer, [&c] { c.copy(); }},
        {"edit.copyMerged", "Copier avec fusion", "Copy merged", {}, keys(ctrl | shift, Qt::Key_C), {},
         [&c] { c.copy(true); }},
        {"edit.paste", "Coller", "Paste", I::paste, keys(ctrl, Qt::Key_V), [&c] { return c.canPaste(); },
         [&page] { page.paste(); }},
        {"edit.clear", "Effacer", "Clear", I::backspace, keys(Qt::Key_Delete), layer, [&page] { page.eraseSelection(); }},
        {"edit.strokeFill", "Contour et remplissage…", "Stroke and fill…", I::paintBucket, keys(ctrl, Qt::Key_B), {},
         [&page] { page.strokeFill(); }},
        {"edit.fill", "Remplir avec la couleur", "Fill with color", {}, {}, {}, [&page] { page.fillWithPrimary(); }},
        {"edit.flipSelectionH", "Symétrie horizontale de la sélection", "Flip selection horizontal", I::flip, {}, pieceOrLift,
         [&c] { c.flipFloating(true); }},
        {"edit.flipSelectionV", "Symétrie verticale de la sélection", "Flip selection vertical", {}, {}, pieceOrLift,
         [&c] { c.flipFloating(false); }},
        // Image
        {"image.size", "Taille de l'image…", "Image size…", I::photoSize, keys(ctrl, Qt::Key_H), {},
         [&page] { page.resize(false); }},
        {"image.canvasSize", "Taille de la zone de travail…", "Canvas size…", I::aspectRatio, keys(shift, Qt::Key_H), {},
         [&page] { page.resize(true); }},
        {"image.rotateCw", "Rotation 90° horaire", "Rotate 90° clockwise", I::rotateRight, {}, {},
         [&c] { c.rotateDocument(1); }},
        {"image.rotateCcw", "Rotation 90° antihoraire", "Rotate 90° counter-clockwise", I::rotateLeft, {}, {},
         [&c] { c.rotateDocument(3); }},
        {"image.rotate180", "Rotation 180°", "Rotate 180°", {}, {}, {}, [&c] { c.rotateDocument(2); }},
        {"image.flipH", "Symétrie horizontale", "Flip horizontal", I::flip, {}, {}, [&c] { c.flipDocument(true); }},
        {"image.flipV", "Symétrie verticale", "Flip vertical", {}, {}, {}, [&c] { c.flipDocument(false); }},
        {"image.crop", "Recadrer", "Crop", I::crop, keys(ctrl | shift, Qt::Key_H), {}, [&page] { page.crop(); }},
        {"image.autoCrop", "Recadrage automatique", "Auto crop", {}, {}, {}, [&c] { c.autoCrop(); }},
        {"image.frame", "Encadrement extérieur…", "Outer frame…", I::frame, {}, {}, [&page] { page.outerFrame(); }},
        {"image.background", "Couleur de fond du document…", "Document background…", {}, {}, {},
         [&page] { page.documentBackground(); }},
        // Layer
        {"layer.new", "Nouveau calque", "New layer", I::layers, keys(ctrl | shift, Qt::Key_N), {},
         [&c] { c.addBlankLayer(); }},
        {"layer.text", "Nouveau texte", "New text", I::textFields, keys(ctrl, Qt::Key_T), {}, [&page] { page.addText(); }},
        {"layer.duplicate", "Dupliquer", "Duplicate", I::copyAll, keys(ctrl, Qt::Key_J), layer,
         [&c] { c.duplicateSelected(); }},
        {"layer.delete", "Supprimer", "Delete", I::bin, keys(ctrl, Qt::Key_Delete), layer, [&c] { c.deleteSelected(); }},
        {"layer.rename", "Renommer…", "Rename…", {}, {}, layer, [&page] { page.rename(); }},
        {"layer.options", "Options du calque…", "Layer options…", I::tune, {}, layer, [&page] { page.layerOptions(); }},
        {"layer.rasterize", "Convertir en calque image", "Convert to image layer", {}, {}, layer,
         [&c] { c.rasterizeSelected(); }},
        {"layer.rotateCw", "Rotation 90° horaire", "Rotate 90° clockwise", I::rotateRight, {}, {},
         [&c, quarter] { c.transformSelected(false, false, quarter); }},
        {"layer.rotateCcw", "Rotation 90° antihoraire", "Rotate 90° counter-clockwise", I::rotateLeft, {}, {},
         [&c, quarter] { c.transformSelected(false, false, -quarter); }},
        {"layer.flipH", "Symétrie horizontale", "Flip horizontal", I::flip, {}, {}, [&c] { c.transformSelected(true); }},
        {"layer.flipV", "Symétrie verticale", "Flip vertical", {}, {}, {}, [&c] { c.transformSelected(false, true); }},
        {"layer.center", "Centrer le calque", "Center layer", I::centreFocus, {}, layer, [&c] { c.centerSelected(); }},
        {"layer.fit", "Adapter au document", "Fit to document", {}, {}, layer, [&c] { c.fitSelected(); }},
        {"layer.toFront", "Premier plan", "Bring to front", I::toFront, {}, {}, [&c] { c.selectedToFront(); }},
        {"layer.forward", "Avancer", "Bring forward", {}, {}, {}, [&c] { c.moveSelected(+1); }},
        {"layer.backward", "Reculer", "Send backward", {}, {}, {}, [&c] { c.moveSelected(-1); }},
        {"layer.toBack", "Arrière-plan", "Send to back", I::toBack, {}, {}, [&c] { c.selectedToBack(); }},
        {"layer.mergeDown", "Fusionner avec le calque inférieur", "Merge down", {}, keys(ctrl, Qt::Key_Return), layer,
         [&c] { c.mergeDown(); }},
        {"layer.flatten", "Fusionner tous les calques", "Flatten image", {}, keys(shift, Qt::Key_Return), {},
         [&c] { c.flattenAll(); }},
        // Select
        {"select.all", "Tout sélectionner", "Select all", I::selectAll, keys(ctrl, Qt::Key_A), {}, [&c] { c.selectAll(); }},
        {"select.none", "Désélectionner", "Deselect", {}, keys(ctrl, Qt::Key_D), selection, [&c] { c.deselect(); }},
        {"select.invert", "Inverser", "Invert", {}, keys(ctrl, Qt::Key_I), {}, [&c] { c.invertSelection(); }},
        {"select.layer", "Sélectionner le calque", "Select layer", {}, keys(ctrl | shift, Qt::Key_A), layer,
         [&c] { c.selectLayerShape(); }},
        {"select.grow", "Dilater de 10 px", "Expand by 10 px", {}, {}, selection, [&c] { c.growSelection(10); }},
        {"select.shrink", "Contracter de 10 px", "Contract by 10 px", {}, {}, selection, [&c] { c.growSelection(-10); }},
        {"select.rect", "Rectangle", "Rectangle", toolInfo(Tool::selRect).icon, {}, {}, tool(Tool::selRect)},
        {"select.ellipse", "Ellipse", "Ellipse", toolInfo(Tool::selEllipse).icon, {}, {}, tool(Tool::selEllipse)},
        {"select.lasso", "Lasso", "Lasso", toolInfo(Tool::selLasso).icon, {}, {}, tool(Tool::selLasso)},
        {"select.polygon", "Polygone", "Polygon", toolInfo(Tool::selPolygon).icon, {}, {}, tool(Tool::selPolygon)},
        {"select.wand", "Baguette magique", "Magic wand", toolInfo(Tool::wand).icon, {}, {}, tool(Tool::wand)},
        // Adjust (the filters follow below)
        {"adjust.gamma", "Correction gamma…", "Gamma correction…", {}, {}, image, [&page] { page.gamma(); }},
        {"adjust.bake", "Appliquer les réglages au calque", "Apply adjustments to layer", {}, {}, image,
         [&c] { c.bakeAdjust(); }},
        // View
        {"view.zoomIn", "Zoom avant", "Zoom in", I::zoomIn, keys(ctrl, Qt::Key_Equal), {}, [&canvas] { canvas.zoomBy(1.25); }},
        {"view.zoomOut", "Zoom arrière", "Zoom out", I::zoomOut, keys(ctrl, Qt::Key_Minus), {},
         [&canvas] { canvas.zoomBy(0.8); }},
        {"view.fit", "Ajuster à l'écran", "Fit to screen", I::fitScreen, keys(ctrl, Qt::Key_0), {}, [&canvas] { canvas.fit(); }},
        {"view.actualSize", "Taille réelle", "Actual size", {}, keys(ctrl, Qt::Key_1), {}, [&canvas] { canvas.actualSize(); }},
        {"view.sideBar", "Masquer la barre latérale", "Hide sidebar", I::sideBar, {}, {},
         [] {
             // Only the field to change is filled in. Its new value is the opposite of the setting
             // at the moment of the click, not of what it was when the table was built.
             SettingsUpdate update;
             update.sidebar = !Settings::instance().sidebar;
             Settings::instance().update(update);
         },
         [] {
             // The label names what a click will do, not the present state: while the sidebar is
             // shown it offers to hide it.
             return Settings::instance().sidebar
                        ? localized(QStringLiteral("Masquer la barre latérale"), QStringLiteral("Hide sidebar"))
                        : localized(QStringLiteral("Afficher la barre latérale"), QStringLiteral("Show sidebar"));
         }},
        {"view.pixelGrid", "Grille de pixels", "Pixel grid", {}, keys(ctrl, Qt::Key_Apostrophe), {},
         [] {
             // The toggle reads showsPixelGrid(), as the row's tick does, so a click turns over
             // exactly the state the tick was showing.
             SettingsUpdate update;
             update.pixelGrid = !Settings::instance().showsPixelGrid();
             Settings::instance().update(update);
         },
         {}, [] { return Settings::instance().showsPixelGrid(); }},
        {"view.viewer", "Visionneuse", "Viewer", I::photoLibrary, {}, {}, [&page] { page.viewer(); }},
        // The context menu's own wording and enabled states
        {"context.invertSelection", "Inverser la sélection", "Invert selection", {}, {}, {}, [&c] { c.invertSelection(); }},
        {"context.crop", "Recadrer", "Crop", I::crop, {}, selection, [&page] { page.cropToSelection(); }},
        {"context.strokeFill", "Contour et remplissage…", "Stroke and fill…", I::paintBucket, {}, selection,
         [&page] { page.strokeFill(); }},
        {"context.duplicate", "Dupliquer le calque", "Duplicate layer", I::copyAll, {}, layer, [&c] { c.duplicateSelected(); }},
        {"context.delete", "Supprimer le calque", "Delete layer", I::bin, {}, layer, [&c] { c.deleteSelected(); }},
        {"context.toFront", "Premier plan", "Bring to front", I::toFront, {}, layer, [&c] { c.selectedToFront(); }},
        {"context.toBack", "Arrière-plan", "Send to back", I::toBack, {}, layer, [&c] { c.selectedToBack(); }},
        {"context.rotate", "Rotation 90°", "Rotate 90°", I::rotateRight, {}, layer,
         [&c, quarter] { c.transformSelected(false, false, quarter); }},
        {"context.flipH", "Symétrie horizontale", "Flip horizontal", I::flip, {}, layer, [&c] { c.transformSelected(true); }},
        // The layer rows' menu
        {"layer.visibility", "Masquer le calque", "Hide layer", I::eye, {}, layer,
         [&c] { if (const LayerPtr shown = c.selected()) c.toggleVisibility(shown->id); },
         [&c] {
             // With no layer selected the label falls back to the hiding one, and the null test
             // keeps visible from being read. A selected layer that is hidden gets the showing
             // label.
             const LayerPtr shown = c.selected();
             return shown && !shown->visible ? localized(QStringLiteral("Afficher le calque"), QStringLiteral("Show layer"))
                                             : localized(QStringLiteral("Masquer le calque"), QStringLiteral("Hide layer"));
         }},
        // Keys only
        {"key.nextLayer", "Calque suivant", "Next layer", {}, keys(Qt::Key_F6), {}, [&c] { c.selectNextLayer(+1); }},
        {"key.previousLayer", "Calque précédent", "Previous layer", {}, keys(Qt::Key_F7), {}, [&c] { c.selectNextLayer(-1); }},
        {"key.confirm", "Valider", "Confirm", {}, keys(Qt::Key_Return), {}, [&page] { page.confirm(); }},
        {"key.escape", "Échap", "Escape", {}, keys(Qt::Key_Escape), {}, [&page] { page.escape(); }},
        {"key.brushSmaller", "Pinceau plus petit", "Smaller brush", {}, keys(Qt::Key_BracketLeft), {},
         [&page] { page.scaleBrush(1 / PageOperations::kBrushStep); }},
        {"key.brushLarger", "Pinceau plus grand", "Larger brush", {}, keys(Qt::Key_BracketRight), {},
         [&page] { page.scaleBrush(PageOperations::kBrushStep); }},
    };

    // One unit step in each direction, in coordinates where y grows downwards, so up is -1. The
    // identifiers' middle part comes from the first column.
    const struct {
        const char *id;
        Qt::Key key;
        double dx, dy;
    } nudges[] = {{"left", Qt::Key_Left, -1, 0}, {"right", Qt::Key_Right, 1, 0}, {"up", Qt::Key_Up, 0, -1},
                  {"down", Qt::Key_Down, 0, 1}};
    // Four directions by two steps give eight rows. The plain key moves by 1 and Shift with the
    // key by 8: for "left" and 8 the row is key.nudge.left.8 on Shift+Left, with dx = -1 * 8 = -8
    // and dy = 0. The products are captured by value because the array is local to this
    // constructor.
    for (const auto &n : nudges)
        for (const int step : {1, 8})
            m_commands.push_back({QStringLiteral("key.nudge.%1.%2").arg(QLatin1String(n.id)).arg(step),
                                  QStringLiteral("Décaler"), QStringLiteral("Nudge"), {},
                                  step == 1 ? keys(n.key) : keys(shift, n.key), {},
                                  [&page, dx = n.dx * step, dy = n.dy * step] { page.nudge(dx, dy); }});

    // Each tool's letter, lower-cased, on the key that types it.
    for (const ToolInfo &info : toolInfos()) {
        // Lower case brings "B" and "b" to the same identifier and the same key, whichever way the
        // tool table writes the letter.
        const QChar letter = info.letter.toLower();
        // A tool whose letter lies outside a to z gets no row here, since the arithmetic below
        // only holds within that range.
        if (letter < u'a' || letter > u'z')
            continue;
        // Qt numbers Key_A to Key_Z in sequence, so the distance from 'a' is the distance from
        // Key_A: 'c' is 99 and 'a' is 97, which gives Key_A + 2, or Key_C.
        const int key = Qt::Key_A + (letter.unicode() - u'a');
        // Copied so that the action keeps the value itself and does not refer back to the tool
        // table's entry.
        const Tool tool = info.tool;
        // Both the identifier and the key come from the letter, so tools have to have different
        // letters. With a shared one, at() would find only the first row and the key would be
        // ambiguous.
        m_commands.push_back({QStringLiteral("tool.") + letter, info.french, info.english, info.icon,
                              keys(Qt::Key(key)), {}, [&canvas, tool] { canvas.setTool(tool); }});
    }

    // One command per filter the menus show; the others are reached through their own dialog.
    for (const filters::FilterEntry &f : filters::filterTable()) {
        // A filter without a French name has no row at all, so its identifier must not reach a
        // menu: at() would throw for it.
        if (!f.french)
            continue;
        // The action keeps its own copy of the key as a string and looks the filter up by it when
        // it runs, so it holds no pointer into the filter table. The key is read as Latin-1 and
        // the two names as UTF-8, since the names carry accents.
        const QString key = QLatin1String(f.key);
        m_commands.push_back({filterCommandId(key), QString::fromUtf8(f.french), QString::fromUtf8(f.english), {}, {},
                              {}, [&page, key] { page.filter(key); }});
    }

    // A command whose rendering fails tells the user instead of ending the program.
    for (EditorCommand &command : m_commands)
        command.action = [&page, action = std::move(command.action)] { page.run(action); };
}

// Searches from the start and compares whole identifiers, case included; if two rows shared one,
// the first would win. The reference points into the table and is good for as long as the table
// lives unchanged.
const EditorCommand &EditorCommands::at(const QString &id) const
{
    for (const EditorCommand &command : m_commands)
        if (command.id == id)
            return command;
    // The menu bar looks up its items while it is being built, so a mistyped identifier in its
    // layout stops here at once and not at the first click.
    throw std::out_of_range("no editor command " + id.toStdString());
}

} // namespace lumetra
