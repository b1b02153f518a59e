#pragma once
// "Stroke and fill" of the selection: an outline colour and width, a fill colour, each ticked on
// or off.

#include "models/color.h"
#include "ui/widgets/card_dialog.h"

#include <optional>

class QCheckBox;

namespace lumetra {

class ColorButton;
class LabeledSlider;

struct StrokeFillResult {
    OptColor stroke; // none when not ticked
    double width;
    OptColor fill; // none when not ticked
};

class StrokeFillDialog : public CardDialog {
    Q_OBJECT
public:
    StrokeFillDialog(Color stroke, Color fill, QWidget *parent = nullptr);

    StrokeFillResult answer() const;
    std::optional<StrokeFillResult> chosen() const { return m_result; }
    QCheckBox *strokeBox() const { return m_strokeBox; }
    QCheckBox *fillBox() const { return m_fillBox; }
    LabeledSlider *widthSlider() const { return m_width; }
    ColorButton *strokeButton() const { return m_strokeButton; }
    ColorButton *fillButton() const { return m_fillButton; }
    QPushButton *okButton() const { return m_ok; }

private:
    ColorButton *colorRow(QCheckBox *box, bool stroke);

    Color m_strokeColor;
    Color m_fillColor;
    double m_widthValue = 4;
    std::optional<StrokeFillResult> m_result;
    QCheckBox *m_strokeBox;
    QCheckBox *m_fillBox;
    LabeledSlider *m_width;
    ColorButton *m_strokeButton;
    ColorButton *m_fillButton;
    QPushButton *m_ok;
};

std::optional<StrokeFillResult> askStrokeFill(QWidget *parent, Color stroke, Color fill);

} // namespace lumetra
