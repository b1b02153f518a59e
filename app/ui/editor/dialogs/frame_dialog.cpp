/*
 * Asks for the width and colour of an outer frame and hands them back without touching the
 * document. The controls' callbacks keep m_width and m_color current, and only OK copies them into
 * the result that askOuterFrame() returns. When the document leaves no room for even the narrowest
 * frame, the dialog still opens, but explains why and disables the slider and OK.
 */
#include "ui/editor/dialogs/frame_dialog.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/muted_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {
constexpr double kMinFrame = 2;
constexpr double kMaxFrame = 300;
} // namespace

FrameDialog::FrameDialog(Color initial, QSizeF docSize, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Encadrement extérieur"), QStringLiteral("Outer frame")), 340, parent),
      m_maxWidth(std::min(kMaxFrame, EditorController::largestOuterFrame(docSize))),
      m_color(initial)
{
    const bool possible = m_maxWidth >= kMinFrame;
    // std::clamp needs an upper bound no lower than the lower one, so a maximum under 2 is raised
    // to 2, here and for the slider. A maximum of 12 starts at 12, one of 200 starts at 30, and
    // one of 1 starts at 2 with OK disabled.
    m_width = std::clamp(30.0, kMinFrame, std::max(kMinFrame, m_maxWidth));
    m_slider = new LabeledSlider(
        localized(QStringLiteral("Largeur"), QStringLiteral("Width")), m_width, kMinFrame,
        std::max(kMinFrame, m_maxWidth), [this](double v) { m_width = v; }, {},
        [](double v) { return LabeledSlider::wholeNumber(v) + QStringLiteral(" px"); }, this);
    // A fixed width keeps the layout still as the text goes from "2 px" to "300 px".
    m_slider->valueText()->setFixedWidth(48);
    content()->addWidget(m_slider);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(localized(QStringLiteral("Couleur"), QStringLiteral("Color")), this));
    colorRow->addStretch(1);
    m_button = new ColorButton(
        m_color,
        [this](OptColor c) {
            if (c) {
                m_color = *c;
                // m_button is read when a colour is picked, by which time the constructor has
                // assigned it.
                m_button->setColor(c);
            }
        },
        false, QSize(34, 24), this);
    colorRow->addWidget(m_button);
    content()->addLayout(colorRow);

    if (!possible) {
        QLabel *tooLarge = mutedLabel(localized(QStringLiteral("Le document est trop grand pour un cadre."),
                                                QStringLiteral("The document is too large for a frame.")),
                                      12, this);
        tooLarge->setWordWrap(true);
        content()->addWidget(tooLarge);
        m_slider->setEnabled(false);
    }

    addCancelAction();
    m_ok = addAction(QStringLiteral("OK"), true, true);
    m_ok->setEnabled(possible);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = FrameResult{m_width, m_color};
        accept();
    });
}

std::optional<FrameResult> askOuterFrame(QWidget *parent, Color initial, QSizeF docSize)
{
    FrameDialog dialog(initial, docSize, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lumetra
