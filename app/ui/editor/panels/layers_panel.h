#pragma once
// The layer list of the editor: a header with move up, move down, duplicate and delete (enabled
// with a selection), the rows top-most first, and for the selected layer its opacity and blend
// mode. Built once; it refreshes when the document or the selected layer changes.

#include "controller/editor_controller.h"

#include <QWidget>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace lumetra {

class LabeledSlider;
class LayerRows;
class PreviewCache;

class LayersPanel : public QWidget {
    Q_OBJECT
public:
    enum class Action { moveUp, moveDown, duplicate, remove };

    explicit LayersPanel(EditorController &controller, QWidget *parent = nullptr);

    QToolButton *headerButton(Action action) const { return m_buttons[int(action)]; }
    LayerRows *rows() const { return m_rows; }
    QLabel *emptyText() const { return m_empty; }
    LabeledSlider *opacitySlider() const { return m_opacity; }
    QComboBox *blendBox() const { return m_blend; }
    QWidget *selectedBlock() const { return m_block; }
    PreviewCache &thumbnails() const { return *m_thumbnails; }
    // What a right click on a row opens, at the screen position, once the row's layer is selected.
    void setRowMenu(std::function<void(QPoint)> onRowMenu);

private:
    void refresh(Changes what);
    void retranslate();
    // Brings the selected layer's row into view when it is another layer or another row than the
    // last time: a deletion, an addition or a move, never a plain edit of the same layer.
    void followSelection();

    EditorController &m_controller;
    PreviewCache *m_thumbnails;
    QLabel *m_title;
    QToolButton *m_buttons[4];
    QWidget *m_list;
    QScrollArea *m_scroll;
    LayerRows *m_rows;
    std::optional<std::pair<int, int>> m_followed; // the selected layer's id and row last brought into view
    QLabel *m_empty;
    QWidget *m_block;
    LabeledSlider *m_opacity;
    QLabel *m_blendLabel;
    QComboBox *m_blend;
};

} // namespace lumetra
