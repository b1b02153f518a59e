#include "ui/editor/editor_parts.h"

#include "services/settings.h"
#include "ui/editor/tool_options.h"
#include "ui/editor/tool_palette.h"

namespace lumetra {

namespace {

QWidget *area(QWidget *parent, int width = -1, int height = -1)
{
    auto *w = new QWidget(parent);
    if (width >= 0)
        w->setFixedWidth(width);
    if (height >= 0)
        w->setFixedHeight(height);
    return w;
}

} // namespace

QWidget *makeToolOptions(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent)
{
    return new ToolOptionsBar(controller, std::move(onApplyCrop), parent);
}

QWidget *makeToolPalette(EditorController &controller, QWidget *parent) { return new ToolPalette(controller, parent); }

QWidget *makeSideBarFrame(QWidget *parent)
{
    // The 240-wide column while the side bar is on, and the 16-wide fold strip.
    QWidget *frame = area(parent);
    const auto follow = [frame] { frame->setFixedWidth(Settings::instance().sidebar ? 256 : 16); };
    follow();
    QObject::connect(&Settings::instance(), &Settings::changed, frame, follow);
    return frame;
}

QWidget *makeLayersPanel(EditorController &, QWidget *parent) { return area(parent); }

QWidget *makeImagePanel(EditorController &, QWidget *parent) { return area(parent, -1, 400); }

QWidget *makeTextPanel(EditorController &, const std::shared_ptr<TextLayer> &, QWidget *parent)
{
    return area(parent, -1, 400);
}

} // namespace lumetra
