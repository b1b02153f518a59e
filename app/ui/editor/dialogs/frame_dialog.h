#pragma once
// "Outer frame": the frame's width and colour.

#include "models/color.h"
#include "ui/widgets/card_dialog.h"

#include <QSizeF>
#include <optional>

namespace lumetra {

class ColorButton;
class LabeledSlider;

struct FrameResult {
    double width;
    Color color;
};

class FrameDialog : public CardDialog {
    Q_OBJECT
public:
    // The frame grows the document by twice its width, so the widest offered keeps the framed
    // document within what the file service opens; a document already at that limit gets none.
    FrameDialog(Color initial, QSizeF docSize, QWidget *parent = nullptr);

    std::optional<FrameResult> chosen() const { return m_result; }
    double width() const { return m_width; }
    double maximumWidth() const { return m_maxWidth; }
    LabeledSlider *widthSlider() const { return m_slider; }
    ColorButton *colorButton() const { return m_button; }
    QPushButton *okButton() const { return m_ok; }

private:
    double m_width = 30;
    double m_maxWidth;
    Color m_color;
    std::optional<FrameResult> m_result;
    LabeledSlider *m_slider;
    ColorButton *m_button;
    QPushButton *m_ok;
};

std::optional<FrameResult> askOuterFrame(QWidget *parent, Color initial, QSizeF docSize);

} // namespace lumetra
