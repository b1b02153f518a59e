#pragma once
// A band filled with the shown theme's panel colour (the viewer's toolbar). Painted rather than
// given a palette, which a change of the application's style sheet would put back to an earlier
// colour.

#include <QWidget>

namespace lumetra {

class PanelBand : public QWidget {
    Q_OBJECT
public:
    explicit PanelBand(QWidget *parent = nullptr);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumetra
