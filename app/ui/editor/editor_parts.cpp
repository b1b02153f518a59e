/*
 * Plain factories: each allocates one concrete widget under the given parent, which then owns it,
 * and returns it as a QWidget so that callers do not need the panel's own header.
 */
#include "ui/editor/editor_parts.h"

#include "ui/editor/panels/image_panel.h"
#include "ui/editor/panels/layers_panel.h"
#include "ui/editor/panels/side_bar_frame.h"
#include "ui/editor/panels/text_panel.h"
#include "ui/editor/tool_options.h"
#include "ui/editor/tool_palette.h"

namespace lumetra {

QWidget *makeToolOptions(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent)
{
    return new ToolOptionsBar(controller, std::move(onApplyCrop), parent);
}

QWidget *makeToolPalette(EditorController &controller, QWidget *parent) { return new ToolPalette(controller, parent); }

QWidget *makeSideBarFrame(QWidget *parent) { return new SideBarFrame(parent); }

QWidget *makeLayersPanel(EditorController &controller, std::function<void(QPoint)> onRowMenu, QWidget *parent)
{
    // Held by its concrete type until the row menu is set, since QWidget has no setRowMenu.
    auto *panel = new LayersPanel(controller, parent);
    panel->setRowMenu(std::move(onRowMenu));
    return panel;
}

QWidget *makeImagePanel(EditorController &controller, QWidget *parent) { return new ImagePanel(controller, parent); }

// The panel is built from the controller alone; the layer parameter is unnamed because nothing
// here reads it.
QWidget *makeTextPanel(EditorController &controller, const std::shared_ptr<TextLayer> &, QWidget *parent)
{
    return new TextPanel(controller, parent);
}

} // namespace lumetra
