/*
 * Asks for a gamma value with one slider that starts at 1. The slider keeps m_gamma current, and
 * only OK copies it into the result askGamma() returns.
 */
#include "ui/editor/dialogs/gamma_dialog.h"

#include "settings/localized.h"
#include "ui/widgets/labeled_slider.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

GammaDialog::GammaDialog(QWidget *parent)
    : CardDialog(localized(QStringLiteral("Correction gamma"), QStringLiteral("Gamma correction")), 340, parent)
{
    // The range stays above zero because filterValue() divides by the gamma: 0.2 gives 5, and 3
    // gives about 0.33.
    m_slider = new LabeledSlider(
        QString(), m_gamma, 0.2, 3, [this](double v) { m_gamma = v; }, {},
        [](double v) { return QString::number(v, 'f', 2); }, this);
    m_slider->label()->hide();
    content()->addWidget(m_slider);

    addCancelAction();
    m_ok = addAction(QStringLiteral("OK"), true, true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = GammaResult{m_gamma};
        accept();
    });
}

std::optional<GammaResult> askGamma(QWidget *parent)
{
    GammaDialog dialog(parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lumetra
