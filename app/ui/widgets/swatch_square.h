#pragma once
// One fixed colour as a small rounded square with a hairline border; reports which button clicked it.

#include "models/color.h"

#include <QWidget>

namespace lumetra {

class SwatchSquare : public QWidget {
    Q_OBJECT
public:
    SwatchSquare(Color color, int side, qreal radius, QWidget *parent = nullptr);
    Color color() const { return m_color; }

signals:
    // A left or right click released over the square.
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Color m_color;
    qreal m_radius;
    Qt::MouseButton m_pressed = Qt::NoButton;
};

} // namespace lumetra
