#pragma once
// The document and layer dialogs the page's commands open, as replaceable functions: the page
// asks them and applies their answers; tests answer them directly. Those that edit a layer live
// (layer options, background, rename, text) apply their own changes.

#include "ui/editor/dialogs/frame_dialog.h"
#include "ui/editor/dialogs/gamma_dialog.h"
#include "ui/editor/dialogs/new_document_dialog.h"
#include "ui/editor/dialogs/resize_dialog.h"
#include "ui/editor/dialogs/stroke_fill_dialog.h"

#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace lumetra {

class EditorController;
class TextLayer;

struct EditorDialogs {
    std::function<std::optional<NewDocumentResult>(QWidget *parent)> newDocument;
    std::function<std::optional<ResizeResult>(QWidget *parent, QSizeF size, bool canvas)> resize;
    std::function<std::optional<FrameResult>(QWidget *parent, Color initial, QSizeF docSize)> outerFrame;
    std::function<std::optional<GammaResult>(QWidget *parent)> gamma;
    std::function<std::optional<StrokeFillResult>(QWidget *parent, Color stroke, Color fill)> strokeFill;
    std::function<void(QWidget *parent, EditorController &controller)> documentBackground;
    std::function<void(QWidget *parent, EditorController &controller)> rename;
    std::function<void(QWidget *parent, EditorController &controller)> layerOptions;
    std::function<void(QWidget *parent, EditorController &controller, const std::shared_ptr<TextLayer> &layer)> editText;
    // The history list; travel goes that many steps back (negative) or forward.
    std::function<void(QWidget *parent, EditorController &controller, std::function<void(int steps)> travel)> history;
};

// The program's dialogs.
EditorDialogs programDialogs();

} // namespace lumetra
