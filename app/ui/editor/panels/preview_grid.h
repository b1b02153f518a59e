#pragma once
// A non-scrolling grid of painted cells of fixed proportions, as the filter presets, the text
// styles and the font gallery show them. One widget paints every cell, so a grid of 22 previews
// costs one paint event rather than 22 widgets; the owner paints a cell's content.

#include <QWidget>
#include <functional>

namespace lumetra {

class PreviewGrid : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        int columns = 4;
        int spacing = 6;
        double aspect = 1; // cell width ÷ cell height
    };
    using PaintCell = std::function<void(QPainter &, int index, const QRectF &cell)>;

    PreviewGrid(int count, Shape shape, PaintCell paintCell, std::function<void(int)> onClick,
                QWidget *parent = nullptr);

    void setToolTips(std::function<QString(int)> toolTipOf) { m_toolTipOf = std::move(toolTipOf); }
    int count() const { return m_count; }
    QRectF cellRect(int index) const;
    int cellAt(QPoint point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double cellWidth(int width) const;

    int m_count;
    Shape m_shape;
    PaintCell m_paintCell;
    std::function<void(int)> m_onClick;
    std::function<QString(int)> m_toolTipOf;
    int m_pressed = -1;
};

// The frame of a selectable cell: rounded corners, an optional fill, and a border 2 wide in the
// theme's primary colour when current, else 1 wide in the text colour at 12 %.
void paintCellFrame(QPainter &painter, const QRectF &cell, double radius, bool current, const QColor &fill);
// The rounded clip inside that frame, for the cell's content.
void clipToCell(QPainter &painter, const QRectF &cell, double radius);

} // namespace lumetra
