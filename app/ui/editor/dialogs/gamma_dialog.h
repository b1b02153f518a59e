#pragma once
// "Gamma correction": one slider; the image is not previewed while it moves.

#include "ui/widgets/card_dialog.h"

#include <optional>

namespace lumetra {

class LabeledSlider;

struct GammaResult {
    double gamma;
    // The exponent the "gamma" filter runs with: 2.0 in the dialog brightens with 0.5.
    double filterValue() const { return 1 / gamma; }
};

class GammaDialog : public CardDialog {
    Q_OBJECT
public:
    explicit GammaDialog(QWidget *parent = nullptr);

    std::optional<GammaResult> chosen() const { return m_result; }
    double gamma() const { return m_gamma; }
    LabeledSlider *slider() const { return m_slider; }
    QPushButton *okButton() const { return m_ok; }

private:
    double m_gamma = 1;
    std::optional<GammaResult> m_result;
    LabeledSlider *m_slider;
    QPushButton *m_ok;
};

// Nothing when cancelled or dismissed.
std::optional<GammaResult> askGamma(QWidget *parent);

} // namespace lumetra
