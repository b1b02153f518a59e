/*
 * Connects each dialog slot of the editor page to the function that opens the real dialog.
 */
#include "ui/editor/editor_dialog_hooks.h"

#include "ui/editor/dialogs/document_background_dialog.h"
#include "ui/editor/dialogs/edit_text_dialog.h"
#include "ui/editor/dialogs/history_dialog.h"
#include "ui/editor/dialogs/layer_options_dialog.h"
#include "ui/editor/dialogs/rename_dialog.h"

namespace lumetra {

EditorDialogs programDialogs()
{
    // Designated initialisers must keep the order of EditorDialogs' fields. A slot left out would
    // be an empty function, which throws when called.
    return {
        .newDocument = askNewDocument,
        .resize = askResize,
        .outerFrame = askOuterFrame,
        .gamma = askGamma,
        .strokeFill = askStrokeFill,
        .documentBackground = editDocumentBackground,
        .rename = renameSelectedLayer,
        .layerOptions = editLayerOptions,
        .editText = editLayerText,
        .history = showHistory,
    };
}

} // namespace lumetra
