#pragma once
// The document and layer dialogs the page's commands open, as replaceable functions: the page
// asks them and applies their answers; tests answer them directly. Those that edit a layer live
// (layer options, background, rename, text) apply their own changes.

#include "models/color.h"

#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace lumetra {

class EditorController;
class TextLayer;

struct NewDocumentAnswer {
    QSizeF size;
    OptColor background; // none: transparent
};

struct ResizeAnswer {
    QSizeF size;
    bool scaleLayers;
};

struct FrameAnswer {
    double width;
    Color color;
};

struct StrokeFillAnswer {
    OptColor fill;
    OptColor stroke;
    double width;
};

struct EditorDialogs {
    std::function<std::optional<NewDocumentAnswer>(QWidget *parent)> newDocument;
    std::function<std::optional<ResizeAnswer>(QWidget *parent, QSizeF size, bool canvas)> resize;
    std::function<std::optional<FrameAnswer>(QWidget *parent, Color initial, QSizeF docSize)> outerFrame;
    // The exponent the "gamma" filter runs with.
    std::function<std::optional<double>(QWidget *parent)> gamma;
    std::function<std::optional<StrokeFillAnswer>(QWidget *parent, Color stroke, Color fill)> strokeFill;
    std::function<void(QWidget *parent, EditorController &controller)> documentBackground;
    std::function<void(QWidget *parent, EditorController &controller)> rename;
    std::function<void(QWidget *parent, EditorController &controller)> layerOptions;
    std::function<void(QWidget *parent, EditorController &controller, const std::shared_ptr<TextLayer> &layer)> editText;
};

// The program's dialogs.
EditorDialogs programDialogs();

} // namespace lumetra
