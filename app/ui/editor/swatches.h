#pragma once
// The palette's 20 fixed colours: a click sets the foreground colour, a right click the background.

#include <QWidget>

namespace lumetra {

class EditorController;
class SwatchSquare;

class Swatches : public QWidget {
    Q_OBJECT
public:
    Swatches(EditorController &controller, int width, QWidget *parent = nullptr);
    const QList<SwatchSquare *> &squares() const { return m_squares; }

private:
    void retranslate();

    QList<SwatchSquare *> m_squares;
};

} // namespace lumetra
