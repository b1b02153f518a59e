#pragma once
// The line at the bottom left of the canvas area: document size, zoom and, while the pointer is
// over the canvas, its document position, on a rounded plate of the panel colour so that it reads
// wherever the document reaches under it.

#include <QLabel>
#include <QPointF>
#include <QSizeF>
#include <optional>

namespace lumetra {

// "1080 × 1350 px   ·   100 %", then "   ·   x 12  y -3" while there is a pointer position. Sizes
// and positions are rounded to whole document pixels, halves away from zero; so is the zoom.
QString statusText(QSizeF docSize, double zoomPercent, std::optional<QPointF> hoverDoc);

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    void show(QSizeF docSize, double zoomPercent, std::optional<QPointF> hoverDoc);
    // 12 from the left and 10 from the bottom of the parent.
    void place();
    // The muted colour of the current theme.
    void applyTheme();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    using QLabel::show;
};

} // namespace lumetra
