#include "ui/editor/canvas_link.h"

#include <QWidget>

namespace lumetra {

// Until the canvas view is built into the program, the page lays out a plain area in its place
// and the canvas state is absent.
CanvasLink::CanvasLink(EditorController &, QWidget *parent) : QObject(parent), m_widget(new QWidget(parent))
{
    m_widget->setMinimumSize(200, 200);
}

bool CanvasLink::present() const { return false; }

double CanvasLink::zoomPercent() const { return 100; }

std::optional<QPointF> CanvasLink::hoverDoc() const { return std::nullopt; }

void CanvasLink::zoomBy(double) {}

void CanvasLink::fit() {}

void CanvasLink::actualSize() {}

bool CanvasLink::discardPolygon() { return false; }

void CanvasLink::setCallbacks(std::function<void(const std::shared_ptr<TextLayer> &)>, std::function<void(QPoint)>) {}

} // namespace lumetra
