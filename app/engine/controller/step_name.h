/*
 * Supplies the pair of labels that goes with an edit into the undo history. Each function in steps
 * builds a fresh StepName through named, which decodes both texts, and returns it by value.
 * Operations such as fillSelection hand the result to the edit they start, and the label plays no
 * part in the drawing itself. Nothing is shared or cached, so the functions can be called in any
 * order.
 */
#pragma once
// The name of an undo step in both interface languages: what the history list shows. Every
// recorded change names its step; the screen picks the language when it shows it, so the list
// follows a change of language.

#include <QString>

namespace lumetra {

// Both texts travel together, so a step that is already recorded can be shown in either language
// without knowing which operation made it.
struct StepName {
    QString french;
    QString english;

    // Equal only when both languages match, letter for letter. There is no separate identifier, so
    // rewording a label also makes it differ from steps that hold the old wording.
    bool operator==(const StepName &) const = default;
};

// The names of the engine's own operations and of the edits screens make in place.
namespace steps {

// The French text comes first. Both parameters have the same type, so swapped arguments would
// compile and show the wrong language.
inline StepName named(const char *french, const char *english)
{
    // The accented letters below rely on this decoding: the literals must reach it as UTF-8, where
    // é is the two bytes C3 A9, or the history would show garbled text.
    return {QString::fromUtf8(french), QString::fromUtf8(english)};
}

// A step read back without a name.
inline StepName unnamed() { return named("Modification", "Change"); }

// Painting
inline StepName brushStroke() { return named("Trait de pinceau", "Brush stroke"); }
inline StepName airbrushStroke() { return named("Trait d'aérographe", "Airbrush stroke"); }
inline StepName eraserStroke() { return named("Gomme", "Eraser"); }
inline StepName blurStroke() { return named("Pinceau de flou", "Blur brush"); }
inline StepName cloneStroke() { return named("Tampon de duplication", "Clone stamp"); }
inline StepName line() { return named("Ligne", "Line"); }
inline StepName rectangle() { return named("Rectangle", "Rectangle"); }
inline StepName ellipse() { return named("Ellipse", "Ellipse"); }
inline StepName gradient() { return named("Dégradé", "Gradient"); }
inline StepName bucketFill() { return named("Pot de peinture", "Paint bucket"); }
// Used by fillSelection, and kept apart from bucketFill so that the history tells the two fills
// apart.
inline StepName fillWithColor() { return named("Remplissage", "Fill"); }
// Names the clearing of pixels in eraseSelection, as opposed to a stroke of the eraser tool.
inline StepName clear() { return named("Effacement", "Clear"); }
// EditorController has a method of the same name, so its code must write steps:: in front; the
// bare name would find the method.
inline StepName strokeAndFill() { return named("Contour et remplissage", "Stroke and fill"); }
inline StepName selectionMoved() { return named("Pixels sélectionnés déplacés", "Selected pixels moved"); }

// Layers
inline StepName imageAdded() { return named("Image ajoutée", "Image added"); }
inline StepName paste() { return named("Collage", "Paste"); }
inline StepName textAdded() { return named("Texte ajouté", "Text added"); }
inline StepName newLayer() { return named("Nouveau calque", "New layer"); }
inline StepName layerDuplicated() { return named("Calque dupliqué", "Layer duplicated"); }
inline StepName layerDeleted() { return named("Calque supprimé", "Layer deleted"); }
inline StepName layerOrder() { return named("Ordre des calques", "Layer order"); }
inline StepName layerCentered() { return named("Calque centré", "Layer centered"); }
inline StepName layerFitted() { return named("Calque adapté au document", "Layer fitted"); }
inline StepName layerFlipped() { return named("Calque retourné", "Layer flipped"); }
inline StepName layerRotated() { return named("Calque pivoté", "Layer rotated"); }
inline StepName layerMoved() { return named("Calque déplacé", "Layer moved"); }
inline StepName layerScaled() { return named("Calque redimensionné", "Layer scaled"); }
// Showing and hiding have a name each, so the entry tells which way the visibility went.
inline StepName layerShown() { return named("Calque affiché", "Layer shown"); }
inline StepName layerHidden() { return named("Calque masqué", "Layer hidden"); }
inline StepName layerRenamed() { return named("Calque renommé", "Layer renamed"); }
inline StepName layerOptions() { return named("Options du calque", "Layer options"); }
inline StepName layerOpacity() { return named("Opacité du calque", "Layer opacity"); }
inline StepName blendMode() { return named("Mode de fusion", "Blend mode"); }
inline StepName mergeDown() { return named("Fusion avec le calque inférieur", "Merge down"); }
inline StepName flatten() { return named("Fusion de tous les calques", "Flatten image"); }
inline StepName rasterize() { return named("Conversion en calque image", "Convert to image layer"); }
inline StepName adjustmentsApplied() { return named("Réglages appliqués", "Adjustments applied"); }
inline StepName adjustment() { return named("Réglage de l'image", "Image adjustment"); }
inline StepName adjustmentsReset() { return named("Réglages réinitialisés", "Adjustments reset"); }
inline StepName filterPreset() { return named("Filtre prédéfini", "Filter preset"); }
inline StepName textEdited() { return named("Texte modifié", "Text edited"); }
inline StepName textStyle() { return named("Style du texte", "Text style"); }

// The document
inline StepName imageSize() { return named("Taille de l'image", "Image size"); }
inline StepName canvasSize() { return named("Taille de la zone de travail", "Canvas size"); }
inline StepName crop() { return named("Recadrage", "Crop"); }
inline StepName documentFlipped() { return named("Symétrie du document", "Document flipped"); }
inline StepName documentRotated() { return named("Rotation du document", "Document rotated"); }
inline StepName frame() { return named("Cadre", "Frame"); }
inline StepName background() { return named("Couleur de fond", "Background color"); }

} // namespace steps

} // namespace lumetra
