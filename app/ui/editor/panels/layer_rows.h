#pragma once
// The rows of the layers panel, top-most layer first: thumbnail, name (a text layer's in its own
// font), eye button, and the selected row's violet background fading over 200 ms. A click selects,
// the eye hides or shows (one undo step), a drag anywhere on a row reorders the stack, and a right
// click selects the row's layer and opens the row menu.

#include "controller/editor_controller.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace lumetra {

class PreviewCache;

class LayerRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    LayerRows(EditorController &controller, PreviewCache &thumbnails, QWidget *parent = nullptr);

    // Follows the layers: size, and the fade when the selected layer changed.
    void refresh();
    int rowCount() const { return int(m_controller.doc.layers.size()); }
    QRect rowRect(int row) const;
    QRect eyeRect(int row) const;
    // A right click on a row selects its layer, then calls this with the screen position.
    void setRowMenu(std::function<void(QPoint)> onRowMenu) { m_onRowMenu = std::move(onRowMenu); }
    // The background strength of a row's selection, 0 to 1 (it moves over 200 ms).
    double selectionStrength(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, rowCount() * kRowHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LayerPtr layerAtRow(int row) const;
    int rowAt(int y) const;
    // Where a drop at y would insert, counting the dragged row as still present: 0 to count.
    int insertionAt(int y) const;
    void paintRow(QPainter &painter, const Layer &layer, const QRect &row, double selection);
    void paintThumb(QPainter &painter, const Layer &layer, const QRectF &box);

    EditorController &m_controller;
    PreviewCache &m_thumbnails;
    std::optional<int> m_selected;  // the layer the background fades to
    std::optional<int> m_previous;  // the layer it fades from
    double m_fade = 1;
    QVariantAnimation *m_animation;
    int m_pressedRow = -1;
    QPoint m_pressPoint;
    bool m_dragging = false;
    std::function<void(QPoint)> m_onRowMenu;
    int m_dragY = 0;
};

} // namespace lumetra
