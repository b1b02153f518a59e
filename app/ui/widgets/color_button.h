#pragma once
// A colour swatch that opens the colour dialog. It shows the colour it is given (a forbidden sign
// for none) and reports a pick through its callback; the owner then sets the colour it keeps, so
// an owner that refuses a pick simply leaves the button as it was.

#include "models/color.h"

#include <QAbstractButton>
#include <functional>

namespace lumetra {

class ColorButton : public QAbstractButton {
    Q_OBJECT
public:
    // The wells use 34 × 34, the dialogs and panels 34 × 24.
    ColorButton(OptColor color, std::function<void(OptColor)> onChange, bool allowNone, QSize size = QSize(34, 24),
                QWidget *parent = nullptr);

    void setColor(OptColor color);
    OptColor color() const { return m_color; }
    bool allowsNone() const { return m_allowNone; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose();

    OptColor m_color;
    std::function<void(OptColor)> m_onChange;
    bool m_allowNone;
};

} // namespace lumetra
