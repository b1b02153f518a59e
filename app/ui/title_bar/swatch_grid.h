#pragma once
// A wrapping grid of round colour swatches, one per application colour in palette order. A click
// sets the accent colour; the current one carries a ring and a check mark. Used by the colour menu
// of the title bar and by the settings dialog, which differ only in looks.

#include <QWidget>

namespace lumetra {

struct SwatchLook {
    int diameter;
    int spacing;
    int width;          // the grid wraps inside this width
    bool gradient;      // diagonal light-to-dark fill, else the plain colour
    qreal ringWidth;
    bool ringOnSurface; // ring in the theme's on-surface colour, else white
    int checkSize;
};

class SwatchGrid : public QWidget {
    Q_OBJECT
public:
    SwatchGrid(const SwatchLook &look, QWidget *parent = nullptr);

    // The swatch box of the palette entry at this index.
    QRect swatchRect(int index) const;
    int swatchAt(QPoint pos) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int columns() const;
    SwatchLook m_look;
};

} // namespace lumetra
