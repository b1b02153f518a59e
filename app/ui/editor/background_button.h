#pragma once
// The document background's colour button: shows the colour (a checker when none) and offers
// "Aucune" / "None" or another colour.

#include "models/color.h"

#include <QToolButton>
#include <functional>

namespace lumetra {

class BackgroundButton : public QToolButton {
    Q_OBJECT
public:
    explicit BackgroundButton(QWidget *parent);

    void setColor(OptColor color);
    OptColor color() const { return m_color; }
    // A choice of the user (the colour, or none).
    std::function<void(OptColor)> onChosen;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void choose();
    OptColor m_color;
};

} // namespace lumetra
