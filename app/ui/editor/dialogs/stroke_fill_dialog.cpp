/*
 * Lets the user choose an outline and a fill, each with a tick box and a colour. Colours and width
 * live in members that the controls update as they are used, and the tick boxes are consulted only
 * in answer(). Unticking a box therefore loses nothing: its colour comes back when it is ticked
 * again. The result is stored on OK and passed on by askStrokeFill().
 */
#include "ui/editor/dialogs/stroke_fill_dialog.h"

#include "settings/localized.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/labeled_slider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

StrokeFillDialog::StrokeFillDialog(Color stroke, Color fill, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Contour et remplissage"), QStringLiteral("Stroke and fill")), 360, parent),
      m_strokeColor(stroke), m_fillColor(fill)
{
    m_strokeBox = new QCheckBox(localized(QStringLiteral("Contour"), QStringLiteral("Stroke")), this);
    m_strokeBox->setChecked(true);
    m_strokeButton = colorRow(m_strokeBox, true);

    // Stays usable while the stroke is off: the width is kept for when it is ticked again.
    m_width = new LabeledSlider(
        localized(QStringLiteral("Épaisseur"), QStringLiteral("Width")), m_widthValue, 1, 60,
        [this](double v) { m_widthValue = v; }, {},
        [](double v) { return LabeledSlider::wholeNumber(v) + QStringLiteral(" px"); }, this);
    m_width->label()->setFixedWidth(80);
    m_width->valueText()->setFixedWidth(44);
    auto *indented = new QHBoxLayout;
    indented->setContentsMargins(40, 0, 0, 0);
    indented->addWidget(m_width);
    content()->addLayout(indented);

    m_fillBox = new QCheckBox(localized(QStringLiteral("Remplir"), QStringLiteral("Fill")), this);
    // The fill box is left unticked, so an untouched dialog answers with the given stroke colour,
    // a width of 4 and no fill.
    m_fillButton = colorRow(m_fillBox, false);

    addCancelAction();
    m_ok = addAction(QStringLiteral("OK"), true, true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = answer();
        accept();
    });
}

// Builds one row for either colour, with the flag choosing the member it works on. The callback
// reads m_strokeButton or m_fillButton only when a colour is picked, by which time the constructor
// has assigned the pointer returned here.
ColorButton *StrokeFillDialog::colorRow(QCheckBox *box, bool stroke)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch(1);
    auto *button = new ColorButton(
        stroke ? m_strokeColor : m_fillColor,
        [this, stroke](OptColor c) {
            // None is not a colour in this dialog; leaving a part out is expressed by its tick
            // box.
            if (!c)
                return;
            (stroke ? m_strokeColor : m_fillColor) = *c;
            (stroke ? m_strokeButton : m_fillButton)->setColor(c);
        },
        false, QSize(34, 24), this);
    row->addWidget(button);
    content()->addLayout(row);
    return button;
}

StrokeFillResult StrokeFillDialog::answer() const
{
    // The width is returned even without a stroke, so callers have to look at stroke first. The
    // OptColor casts give both branches of each conditional a common type.
    return {m_strokeBox->isChecked() ? OptColor(m_strokeColor) : std::nullopt, m_widthValue,
            m_fillBox->isChecked() ? OptColor(m_fillColor) : std::nullopt};
}

std::optional<StrokeFillResult> askStrokeFill(QWidget *parent, Color stroke, Color fill)
{
    StrokeFillDialog dialog(stroke, fill, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lumetra
