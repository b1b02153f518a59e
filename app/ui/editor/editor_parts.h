#pragma once
// The parts of the page that other screens provide: the tool options bar, the tool palette, the
// side bar frame and the side panels. Each function is the one place where the page makes that
// part.

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

namespace lumetra {

class EditorController;
class TextLayer;

QWidget *makeToolOptions(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent);
QWidget *makeToolPalette(EditorController &controller, QWidget *parent);
QWidget *makeSideBarFrame(QWidget *parent);
QWidget *makeLayersPanel(EditorController &controller, std::function<void(QPoint)> onRowMenu, QWidget *parent);
QWidget *makeImagePanel(EditorController &controller, QWidget *parent);
// A fresh panel for each text layer selected.
QWidget *makeTextPanel(EditorController &controller, const std::shared_ptr<TextLayer> &layer, QWidget *parent);

} // namespace lumetra
