#include "ui/editor/editor_dialog_hooks.h"

namespace lumetra {

// The dialogs are not part of the program yet: each question answers nothing, and the live
// editors leave the document as it is.
EditorDialogs programDialogs()
{
    EditorDialogs d;
    d.newDocument = [](QWidget *) { return std::optional<NewDocumentAnswer>(); };
    d.resize = [](QWidget *, QSizeF, bool) { return std::optional<ResizeAnswer>(); };
    d.outerFrame = [](QWidget *, Color, QSizeF) { return std::optional<FrameAnswer>(); };
    d.gamma = [](QWidget *) { return std::optional<double>(); };
    d.strokeFill = [](QWidget *, Color, Color) { return std::optional<StrokeFillAnswer>(); };
    d.documentBackground = [](QWidget *, EditorController &) {};
    d.rename = [](QWidget *, EditorController &) {};
    d.layerOptions = [](QWidget *, EditorController &) {};
    d.editText = [](QWidget *, EditorController &, const std::shared_ptr<TextLayer> &) {};
    return d;
}

} // namespace lumetra
