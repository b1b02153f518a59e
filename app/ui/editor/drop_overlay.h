#pragma once
// Shown over the canvas area while files are dragged over it: the accent's soft colour and
// "Déposez vos images" / "Drop your images" in the middle, on a plate of the panel colour.

#include <QWidget>

namespace lumetra {

class DropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DropOverlay(QWidget *parent);

    static QString message();

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace lumetra
