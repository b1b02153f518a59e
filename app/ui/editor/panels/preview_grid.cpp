/*
 * Lays out a number of equal cells in rows and has the owner's callback draw them. The geometry is
 * worked out from the current width at each call, and painting, tool tips and clicks go through
 * cellRect(), so they agree on where a cell is. A click reaches the owner only when press and
 * release fall on the same cell.
 */
#include "ui/editor/panels/preview_grid.h"

#include "ui/theme/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

namespace lumetra {

PreviewGrid::PreviewGrid(int count, Shape shape, PaintCell paintCell, std::function<void(int)> onClick, QWidget *parent)
    : QWidget(parent), m_count(count), m_shape(shape), m_paintCell(std::move(paintCell)), m_onClick(std::move(onClick))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

double PreviewGrid::cellWidth(int width) const
{
    // 240 wide with 4 columns and spacing 6 gives (240 - 18) / 4 = 55.5. The minimum of 1 keeps
    // the size positive when the width is smaller than the gaps.
    return std::max(1.0, (width - m_shape.spacing * (m_shape.columns - 1)) / double(m_shape.columns));
}

int PreviewGrid::heightForWidth(int width) const
{
    // Rounds up, so a partly filled last row counts: 22 cells in 4 columns make 25 / 4 = 6 rows.
    const int rows = (m_count + m_shape.columns - 1) / m_shape.columns;
    const double cellHeight = cellWidth(width) / m_shape.aspect;
    // There is no gap under the last row: 6 square rows of 55.5 with 5 gaps of 6 make 363.
    return rows == 0 ? 0 : int(std::ceil(rows * cellHeight + (rows - 1) * m_shape.spacing));
}

QSize PreviewGrid::sizeHint() const
{
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

QRectF PreviewGrid::cellRect(int index) const
{
    const double w = cellWidth(width());
    const double h = w / m_shape.aspect;
    const int row = index / m_shape.columns, column = index % m_shape.columns;
    return QRectF(column * (w + m_shape.spacing), row * (h + m_shape.spacing), w, h);
}

int PreviewGrid::cellAt(QPoint point) const
{
    // A point in a gap between cells belongs to none and gives -1.
    for (int i = 0; i < m_count; ++i)
        if (cellRect(i).contains(QPointF(point)))
            return i;
    return -1;
}

bool PreviewGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = cellAt(help->pos());
        if (index >= 0 && m_toolTipOf)
            QToolTip::showText(help->globalPos(), m_toolTipOf(index), this, cellRect(index).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PreviewGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < m_count; ++i) {
        // Keeps a pen, brush or clip set for one cell from reaching the next; clipToCell() leaves
        // its clip in place and relies on such a restore.
        painter.save();
        m_paintCell(painter, i, cellRect(i));
        painter.restore();
    }
}

void PreviewGrid::resizeEvent(QResizeEvent *event)
{
    // Scroll areas and boxes do not all honour height-for-width: the grid sets its own height.
    QWidget::resizeEvent(event);
    // Setting the height causes another resize event. The wanted height depends on the width
    // alone, so the comparison then holds and the loop ends.
    if (const int h = heightForWidth(width()); h != height())
        setFixedHeight(h);
}

void PreviewGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : -1;
}

void PreviewGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && index == m_pressed && m_onClick)
        m_onClick(index);
    m_pressed = -1;
}

void paintCellFrame(QPainter &painter, const QRectF &cell, double radius, bool current, const QColor &fill)
{
    const double width = current ? 2 : 1;
    QColor border = current ? toQColor(currentTheme().colors.primary) : toQColor(currentAccent().text);
    if (!current)
        border.setAlphaF(0.12f);
    painter.save();
    painter.setPen(QPen(border, width));
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // The pen is centred on its path, so half its width is taken off each side: a border 2 wide is
    // inset by 1 and stays within the cell.
    const double inset = width / 2;
    painter.drawRoundedRect(cell.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void clipToCell(QPainter &painter, const QRectF &cell, double radius)
{
    QPainterPath path;
    path.addRoundedRect(cell, radius, radius);
    painter.setClipPath(path, Qt::IntersectClip);
}

} // namespace lumetra
