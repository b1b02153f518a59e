#pragma once
// The foreground and background colour wells, stacked like cards, with the swap and the
// black-and-white buttons in their corners.

#include <QWidget>

namespace lumetra {

class ColorButton;
class EditorController;
class GlyphAction;

class ColorWells : public QWidget {
    Q_OBJECT
public:
    explicit ColorWells(EditorController &controller, QWidget *parent = nullptr);

    ColorButton *foreground() const { return m_foreground; }
    ColorButton *background() const { return m_background; }
    QWidget *swapButton() const;
    QWidget *blackAndWhiteButton() const;

private:
    void refresh();
    void retranslate();

    EditorController &m_controller;
    ColorButton *m_foreground;
    ColorButton *m_background;
    GlyphAction *m_swap;
    GlyphAction *m_blackWhite;
};

} // namespace lumetra
