#pragma once
// The parts of the page that other screens provide: the tool options bar, the tool palette, the
// side bar frame and the side panels. Each function is the one place where the page makes that
// part; until a part exists in the program it makes an empty area of the part's size.

#include <QWidget>
#include <functional>
#include <memory>

namespace lumetra {

class EditorController;
class TextLayer;

QWidget *makeToolOptions(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent); // 40 high
QWidget *makeToolPalette(EditorController &controller, QWidget *parent); // 76 wide
QWidget *makeSideBarFrame(QWidget *parent);                               // the column and its fold strip
QWidget *makeLayersPanel(EditorController &controller, QWidget *parent);
QWidget *makeImagePanel(EditorController &controller, QWidget *parent);
// A fresh panel for each text layer selected.
QWidget *makeTextPanel(EditorController &controller, const std::shared_ptr<TextLayer> &layer, QWidget *parent);

} // namespace lumetra
